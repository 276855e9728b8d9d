/*
 * Drives the interface language pop-up through taps and checks the marking of the current
 * language, the tap that changes nothing and the reload after a new choice. A new choice sets two
 * flags, the menu scene loads again, and the new menu uses up GameHelper's flag to open the pop-up
 * once more in the new language. Tests that need a certain language or database set it in GameData
 * before LoadMenu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/GameHelper.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUpChangeLanguage.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

class PopUpChangeLanguageTest : public MainMenuFixture {
 protected:
  PopUpChangeLanguage* Open() {
    popUps->OpenChangeLanguagePopUp();
    driver.Advance(0.25);
    // Sounds made up to this point are dropped, so a test can compare the effects list with its
    // own taps alone.
    driver.platform().audio.effects.clear();
    Node* root = driver.Find("PopUpChangeLanguage");
    return root ? root->GetBehaviour<PopUpChangeLanguage>() : nullptr;
  }
  Node* Entry(const std::string& code) { return driver.Find("ChangeLanguage_" + code); }
  std::string Title() {
    return driver.Find("PopUpChangeLanguage")->FindDeep("title")->text()->text();
  }
};

TEST_F(PopUpChangeLanguageTest, TheCurrentLanguageIsMarkedAndFirst) {
  // Language 6 is the entry with the code "pl", which must therefore come first and carry the on
  // colour.
  GameData::Instance().currentLanguage = 6;
  LoadMenu();
  PopUpChangeLanguage* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(Title(), Languagecontroller::Lookup(Languagecontroller::choose_language_title, 6));
  EXPECT_EQ(Entry("pl")->SiblingIndex(), 0);
  EXPECT_EQ(Entry("pl")->image()->color(), popUp->onButton);
  EXPECT_EQ(Entry("en")->image()->color(), popUp->offButton);
  EXPECT_TRUE(Entry("pl")->Child(2)->ActiveInHierarchy()) << "a check mark, not colour alone";
  EXPECT_FALSE(Entry("en")->Child(2)->ActiveInHierarchy());
  for (const char* code : {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja"}) {
    EXPECT_NE(Entry(code), nullptr) << code;
  }
}

// Waits a full second after the tap, so that a reload started late would also be noticed.
TEST_F(PopUpChangeLanguageTest, TappingTheCurrentLanguageDoesNothing) {
  LoadMenu();
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(driver.Tap(Entry("en")));
  driver.Advance(1.0);
  EXPECT_TRUE(driver.platform().audio.effects.empty()) << "no sound";
  EXPECT_FALSE(GameHelper::Instance()->isNeedsToOpenChooseLanguage);
  EXPECT_FALSE(GameData::Instance().isChangeLanguage);
  EXPECT_EQ(MainMenuController::instance, menu) << "no reload";
  EXPECT_TRUE(driver.IsShown("PopUpChangeLanguage"));
}

TEST_F(PopUpChangeLanguageTest, ANewLanguageReloadsTheMenuAndReopensThePopUpInIt) {
  GameData& data = GameData::Instance();
  // Database 8 differs from both the old language 0 and the new language 5, so a change that also
  // wrote the database would show.
  data.currentDataBase = 8;
  LoadMenu();
  ASSERT_NE(Open(), nullptr);
  // The reload destroys the first menu's node. The handle then returns null, where a raw pointer
  // would dangle.
  const NodeHandle firstMenu = menu->node()->Handle();
  ASSERT_TRUE(driver.Tap(Entry("ru")));
  EXPECT_EQ(driver.platform().audio.effects, std::vector<std::string>{"click"});
  EXPECT_EQ(data.currentLanguage, 5);
  EXPECT_EQ(data.currentDataBase, 8) << "the content stays";
  EXPECT_TRUE(data.isChangeLanguage);
  EXPECT_TRUE(GameHelper::Instance()->isNeedsToOpenChooseLanguage);
  EXPECT_FALSE(driver.Tap(Entry("fr"))) << "nothing more on it until the reload";

  // Both conditions are needed: the old node must be gone and a new controller must have taken its
  // place.
  ASSERT_TRUE(driver.StepUntil(
      [&] { return firstMenu.Get() == nullptr && MainMenuController::instance != nullptr; }, 2.0));
  driver.Advance(0.3);
  // The new menu has cleared the flag, which is why the later menu start at the end of this test
  // opens nothing.
  EXPECT_FALSE(GameHelper::Instance()->isNeedsToOpenChooseLanguage);
  ASSERT_TRUE(driver.IsShown("PopUpChangeLanguage"));
  EXPECT_EQ(Title(), Languagecontroller::Lookup(Languagecontroller::choose_language_title, 5));
  EXPECT_EQ(driver.FindAll("PopUpChangeLanguage").size(), 1u);

  // The next menu start (no change) opens nothing.
  driver.engine().LoadSceneAsync(2);
  driver.Advance(0.5);
  EXPECT_EQ(driver.Find("PopUpChangeLanguage"), nullptr);
}

}  // namespace
}  // namespace marbleth
