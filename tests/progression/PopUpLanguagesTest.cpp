/*
 * Tests the choice of the content database in its two settings: opened from the settings in the
 * main menu, and shown by the loader on a first start after the terms are accepted. A tap on an
 * entry only moves the selection; OkButton applies it. From settings a different database leads
 * back to the loader scene, while on a first start loading simply goes on to the menu. The last
 * test goes through the whole route twice to show that progress is stored per database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/LoaderView.h"
#include "content/SaveManagerComponent.h"
#include "progression/PopUpLanguages.h"
#include "tests/content/ContentFixture.h"
#include "tests/progression/SettingsFixture.h"

namespace marbleth {
namespace {

namespace fx = content_fixture;

// ------------------------------------------------------------ from settings

class PopUpLanguagesFromSettingsTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    driver.engine().RegisterScene(1, [this](Node* scene) {
      ++loaderLoads;
      scene->CreateChild("LoaderStandIn");
    });
  }

  PopUpLanguages* Open() {
    LoadMenu();
    // The opener returns a more general type, so the cast gives null if no pop-up or another kind
    // was opened, and the tests stop at their ASSERT_NE.
    auto* popUp = dynamic_cast<PopUpLanguages*>(popUps->OpenLanguagesPopup());
    if (!popUp) return nullptr;
    // Both fields are set before time advances, because the pop-up's start reads whether it came
    // from settings, for example to show the exit button.
    popUp->isFromSettings = true;
    popUp->canClosePopUp = true;
    driver.Advance(0.25);
    driver.platform().audio.effects.clear();
    return popUp;
  }

  Node* Entry(const std::string& code) { return driver.Find("LangButton_" + code); }
  // Tells whether an entry is selected from the colour of its face. It also expects the line, the
  // entry's child 2, to agree, so a half updated entry fails even where the caller only wants the
  // answer.
  bool Green(const std::string& code, const PopUpLanguages& popUp) {
    Node* entry = Entry(code);
    const bool face = entry->image()->color() == popUp.buttonGreen;
    const bool line = entry->Child(2)->image()->color() == popUp.lineGreen;
    EXPECT_EQ(face, line) << code << ": the face and the line agree";
    return face;
  }

  int loaderLoads = 0;
};

TEST_F(PopUpLanguagesFromSettingsTest, ThePlayersDataBaseIsPreselectedAndMovedFirst) {
  // The two values differ on purpose: if the pop-up followed the interface language 5, it could
  // not end up on entry 2.
  GameData::Instance().currentDataBase = 2;
  GameData::Instance().currentLanguage = 5;  // a Russian interface over German content
  PopUpLanguages* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->currentDataClick, 2);
  EXPECT_TRUE(Green("data_de", *popUp));
  EXPECT_FALSE(Green("data_en", *popUp));
  EXPECT_EQ(Entry("data_de")->SiblingIndex(), 0);
  EXPECT_TRUE(driver.IsShown("languagesExitButton"));
  for (const char* code : {"data_en", "data_fr", "data_de", "data_es", "data_pt", "data_pl",
                           "data_it", "data_he", "data_ar"}) {
    EXPECT_NE(Entry(code), nullptr) << code;
  }
  // Database values have gaps. Value 5 exists as an interface language but has no content, so no
  // entry may be built for it.
  EXPECT_EQ(driver.FindAll("LangButton_data_5").size(), 0u) << "no database 5";
}

TEST_F(PopUpLanguagesFromSettingsTest, ConfirmingTheSameDataBaseOnlyCloses) {
  GameData::Instance().currentDataBase = 3;
  // Language 10 does not match database 3, so a confirm that wrote the language along with the
  // database would change it to 3.
  GameData::Instance().currentLanguage = 10;
  PopUpLanguages* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  ASSERT_TRUE(driver.Tap("OkButton"));
  EXPECT_TRUE(popUp->isClosing());
  driver.Advance(1.0);
  // One second has passed since the confirm, so a delayed scene load would have been counted by
  // now.
  EXPECT_EQ(loaderLoads, 0);
  EXPECT_EQ(GameData::Instance().currentDataBase, 3);
  EXPECT_EQ(GameData::Instance().currentLanguage, 10) << "the interface language stays too";
}

TEST_F(PopUpLanguagesFromSettingsTest, AnotherDataBaseSwitchesBothSettingsAndReloadsTheLoader) {
  PopUpLanguages* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  ASSERT_TRUE(driver.Tap(Entry("data_it")));
  EXPECT_EQ(driver.platform().audio.effects, std::vector<std::string>{"click"});
  EXPECT_TRUE(Green("data_it", *popUp));
  EXPECT_FALSE(Green("data_en", *popUp));
  // Sorting happens once, on opening. The entries stay where they are under the player's finger,
  // and English keeps slot 0 although Italian is now selected.
  EXPECT_EQ(Entry("data_en")->SiblingIndex(), 0) << "the order does not change again";
  ASSERT_TRUE(driver.Tap(Entry("data_ar")));
  EXPECT_FALSE(Green("data_it", *popUp));
  EXPECT_TRUE(Green("data_ar", *popUp));
  // Two different entries have been tapped, yet the stored value is still the starting one, 0.
  EXPECT_EQ(GameData::Instance().currentDataBase, 0) << "nothing changes before the confirm";

  ASSERT_TRUE(driver.Tap("OkButton"));
  // The confirm takes the last entry tapped, Arabic with the value 9, and writes it to the
  // database and the interface language alike.
  EXPECT_EQ(GameData::Instance().currentDataBase, 9);
  EXPECT_EQ(GameData::Instance().currentLanguage, 9);
  // The load does not have to happen in the frame of the tap, so the test steps until the counter
  // reaches 1, for at most 2 seconds.
  ASSERT_TRUE(driver.StepUntil([&] { return loaderLoads == 1; }, 2.0));
}

// ------------------------------------------------------------ first start

class PopUpLanguagesFirstStartTest : public ContentTest {
 protected:
  // Starts the real game setup instead of a prepared menu. The cloud data and the phone's language
  // have to be in place before this call, because loading begins here.
  void Boot() {
    GameSetup::Boot();
    driver.StepFrames(3);
    ASSERT_NE(LoaderController::instance, nullptr);
  }
  // The active index alone is not enough: the MainMenu node must have been built as well before a
  // test can tap in it.
  bool InMainMenu() {
    return driver.engine().scenes().activeIndex() == 2 && driver.Find("MainMenu") != nullptr;
  }
  // Returns null if the accept button takes no tap or the pop-up does not appear, so callers
  // assert on the result.
  PopUpLanguages* AcceptTerms() {
    if (!driver.Tap("AcceptButton")) return nullptr;
    driver.Advance(0.25);
    Node* root = driver.Find("PopUpLanguages");
    return root ? root->GetBehaviour<PopUpLanguages>() : nullptr;
  }
  // Through the settings pop-up to the languages pop-up, then `code`.
  void SwitchContentTo(const std::string& code) {
    ASSERT_TRUE(driver.Tap("settingsButton"));
    driver.Advance(0.25);
    ASSERT_TRUE(driver.Tap("chooseCountryButton"));
    driver.Advance(0.3);
    ASSERT_TRUE(driver.Tap("LangButton_" + code));
    ASSERT_TRUE(driver.Tap("OkButton"));
    // The menu is still on screen right after the confirm, so InMainMenu would be true at once.
    // Waiting for scene 1 first makes sure that the next wait sees the new menu and not the old
    // one.
    ASSERT_TRUE(driver.StepUntil([&] { return driver.engine().scenes().activeIndex() == 1; }, 2));
    ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 5.0));
    driver.Advance(0.5);
  }
  // Looks a database up by its value, not by its position in the vector. The pointer refers into
  // that vector, which can grow on a switch, so it has to be fetched again after each one.
  LevelsDataBase* DataBase(int value) {
    for (LevelsDataBase& db : GameData::Instance().levelsDataBase) {
      if (db.dataBase == value) return &db;
    }
    return nullptr;
  }
};

TEST_F(PopUpLanguagesFirstStartTest, ThePhonesLanguageIsPreselectedAndConfirmGoesOnLoading) {
  // German leads to entry 2, the same value that "data_de" has in the settings tests.
  platform().device.systemLanguage = "German";
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();
  PopUpLanguages* popUp = AcceptTerms();
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->isFromSettings);
  EXPECT_FALSE(popUp->canClosePopUp);
  EXPECT_EQ(popUp->currentDataClick, 2);
  EXPECT_FALSE(driver.IsShown("LanguageChoice")) << "the loader's own choice stays hidden";
  EXPECT_FALSE(driver.IsShown("languagesExitButton"));
  EXPECT_EQ(driver.TextOf("OkText"), "OK");

  driver.TapAt({540, 60});  // the dimmed background
  // Two seconds give a wrongly accepted background tap enough time to close the pop-up or to leave
  // the loader scene.
  driver.Advance(2.0);
  EXPECT_TRUE(driver.IsShown("PopUpLanguages")) << "only the confirm button goes on";
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 1);

  // Choosing other than the preselected entry shows that the confirmed value 0 comes from the tap
  // and not from the phone's language.
  ASSERT_TRUE(driver.Tap("LangButton_data_en"));
  EXPECT_EQ(platform().audio.effects.back(), "click") << "the loader has a sound player";
  ASSERT_TRUE(driver.Tap("OkButton"));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 5.0));
  const GameData& data = GameData::Instance();
  EXPECT_EQ(data.currentDataBase, 0);
  EXPECT_EQ(data.currentLanguage, 0);
  // Only the chosen database is created, not one for every language on offer.
  ASSERT_EQ(data.levelsDataBase.size(), 1u);
  EXPECT_EQ(data.levelsDataBase[0].dataBase, 0);
}

TEST_F(PopUpLanguagesFirstStartTest, AnInterfaceLanguageWithoutContentPreselectsEnglish) {
  platform().device.systemLanguage = "Russian";
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();
  // The interface did take Russian, value 5. Only the content choice falls back to 0, and the
  // confirm then sets the interface language to 0 too.
  ASSERT_EQ(GameData::Instance().currentLanguage, 5);
  PopUpLanguages* popUp = AcceptTerms();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->currentDataClick, 0);
  EXPECT_EQ(driver.Find("LangButton_data_en")->SiblingIndex(), 0);
  ASSERT_TRUE(driver.Tap("OkButton"));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 5.0));
  EXPECT_EQ(GameData::Instance().currentDataBase, 0);
  EXPECT_EQ(GameData::Instance().currentLanguage, 0);
}

TEST_F(PopUpLanguagesFirstStartTest, WithoutTheLookTheLoaderShowsItsOwnChoice) {
  // The loader scene alone, without the pop-up looks.
  driver.engine().RegisterScene(1, [](Node* scene) {
    scene->CreateChild("SaveManager")->AddBehaviour<SaveManagerComponent>();
    LoaderView::Build(scene);
  });
  // The hook is installed although the look is absent, so this covers the case where the hook runs
  // but cannot build a pop-up.
  PopUpLanguages::InstallLoaderHook();
  driver.engine().LoadSceneAsync(1);
  driver.StepFrames(3);
  ASSERT_TRUE(driver.Tap("AcceptButton"));
  EXPECT_TRUE(driver.IsShown("LanguageChoice"));
  EXPECT_EQ(driver.Find("PopUpLanguages"), nullptr);
}

// Progress is kept per content database: switching back and forth loses
// nothing of either.
TEST_F(PopUpLanguagesFirstStartTest, SwitchingTheContentLanguageKeepsEachDataBasesProgress) {
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();
  ASSERT_NE(AcceptTerms(), nullptr);
  ASSERT_TRUE(driver.Tap("OkButton"));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 5.0));
  driver.Advance(0.5);

  LevelsDataBase* en = DataBase(0);
  ASSERT_NE(en, nullptr);
  en->stars = 3;
  en->levelProgresses[0].doneCount = 1;
  en->levelProgresses[0].levels[0].isDone = true;
  // A copy by value, since the original may move or be replaced when the databases are saved and
  // loaded again.
  const LevelsDataBase enBefore = *en;

  SwitchContentTo("data_de");
  EXPECT_EQ(GameData::Instance().currentDataBase, 2);
  EXPECT_EQ(GameData::Instance().currentLanguage, 2);
  ASSERT_NE(DataBase(2), nullptr);
  ASSERT_NE(DataBase(0), nullptr);
  EXPECT_EQ(*DataBase(0), enBefore);
  // A database used for the first time starts with no stars, so the 3 stars of the English one
  // have not been carried over.
  EXPECT_EQ(DataBase(2)->stars, 0);
  DataBase(2)->stars = 1;
  // Marks a different question than in the English database, index 1 instead of 0, so that mixed
  // up progress cannot compare equal.
  DataBase(2)->levelProgresses[0].levels[1].isDone = true;
  const LevelsDataBase deBefore = *DataBase(2);

  SwitchContentTo("data_en");
  EXPECT_EQ(GameData::Instance().currentDataBase, 0);
  // Going back reuses the entry for database 0. A third entry would mean that the switch had added
  // a duplicate.
  EXPECT_EQ(GameData::Instance().levelsDataBase.size(), 2u);
  EXPECT_EQ(*DataBase(0), enBefore);
  EXPECT_EQ(*DataBase(2), deBefore);
}

}  // namespace
}  // namespace marbleth
