/*
 * Checks the main menu's controller: switching screens, the back button and its special cases,
 * Escape, the store, and what survives a scene reload. GoToScreen hides the old screen at once but
 * shows the new one at the end of the frame, so the tests step the driver before they read what is
 * shown. A fade overlay then holds back taps for a moment, and a test that taps a screen has to
 * let time pass first. The champion tests add a live question, whose state decides whether back
 * leaves or asks.
 */
#include <gtest/gtest.h>

#include "core/Gameplay.h"
#include "core/GameplayView.h"
#include "online/GameHelper.h"
#include "progression/MainMenuController.h"
#include "rewards/CoinController.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

class MainMenuControllerTest : public MainMenuFixture {
 protected:
  Node* ScreenNode(Screens s) { return menu->gameScreens[static_cast<size_t>(s)]; }

  // Switches and lets the end of the frame show the new screen.
  void Go(Screens s) {
    // One step is enough to show the screen but not to end the fade, so a test that taps or must
    // be clear of the overlay advances 0.3 s itself.
    menu->GoToScreen(s);
    driver.Step();
  }

  // The screens shown now.
  std::vector<Screens> ShownScreens() {
    std::vector<Screens> shown;
    for (int i = 0; i < kScreenCount; ++i) {
      if (Shown(menu->gameScreens[static_cast<size_t>(i)]))
        shown.push_back(static_cast<Screens>(i));
    }
    return shown;
  }
};

TEST_F(MainMenuControllerTest, StartShowsTheLevelMapAndMarksTheSession) {
  GameData::Instance().isFirstEnter = true;
  int steps = 0;
  // The scene is registered by hand and not through LoadMenu, because the listener has to be
  // attached while the scene is built, before the menu's start fires the event. It must fire
  // exactly once.
  driver.engine().RegisterScene(2, [&](Node* scene) {
    MainMenuView::BuildScene(scene);
    scene->FindDeep("MainMenu")->GetBehaviour<MainMenuController>()->onMenuStart.push_back([&] {
      ++steps;
    });
  });
  driver.engine().LoadSceneAsync(2);
  driver.StepFrames(2);
  menu = MainMenuController::instance;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->screen(), Screens::levels);
  EXPECT_EQ(ShownScreens(), std::vector<Screens>{Screens::levels});
  EXPECT_TRUE(Shown(menu->topBarSettings));
  EXPECT_FALSE(Shown(menu->topBarBack));
  EXPECT_FALSE(GameData::Instance().isFirstEnter);
  ASSERT_NE(GameHelper::Instance(), nullptr);
  EXPECT_TRUE(GameHelper::Instance()->isStartSessionMainMenu);
  EXPECT_EQ(steps, 1);
}

TEST_F(MainMenuControllerTest, GoToScreenHidesAtOnceShowsAtTheEndOfTheFrameBehindAFade) {
  LoadMenu();
  menu->GoToScreen(Screens::luckyWheel);
  EXPECT_TRUE(ShownScreens().empty()) << "the old screen goes at once";
  EXPECT_EQ(menu->lastScreen, static_cast<int>(Screens::levels));
  EXPECT_TRUE(Shown(menu->topBarBack));
  EXPECT_FALSE(Shown(menu->topBarSettings));
  EXPECT_TRUE(menu->fadeScreen->image()->raycastTarget());
  driver.Step();
  EXPECT_EQ(ShownScreens(), std::vector<Screens>{Screens::luckyWheel});
  EXPECT_EQ(menu->screen(), Screens::luckyWheel);

  // The overlay takes taps during the fade and ends transparent.
  EXPECT_FALSE(driver.Tap("backButton"));
  driver.Advance(0.3);
  EXPECT_FALSE(menu->fadeScreen->image()->raycastTarget());
  EXPECT_EQ(menu->fadeScreen->image()->color().a, 0.f);
  EXPECT_TRUE(driver.Tap("backButton"));
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::levels);
}

TEST_F(MainMenuControllerTest, TwoSwitchesInOneFrameLeaveOnlyTheLastScreen) {
  LoadMenu();
  menu->GoToScreen(Screens::celebs);
  // The first switch is still waiting for the end of the frame when the second arrives; its screen
  // must not appear later beside the second one.
  menu->GoToScreen(Screens::gamePlay);
  driver.Step();
  EXPECT_EQ(ShownScreens(), std::vector<Screens>{Screens::gamePlay});
}

TEST_F(MainMenuControllerTest, GoingToTheShownScreenActivatesItAgain) {
  LoadMenu();
  Go(Screens::celebs);
  int enables = 0;
  struct Probe : Behaviour {
    int* count;
    explicit Probe(int* c) : count(c) {}
    void OnEnable() override { ++*count; }
  };
  // Adding the probe to an active screen enables it at once, which gives the first count. The
  // second comes only if going to the same screen really hides and shows it again.
  ScreenNode(Screens::celebs)->AddBehaviour<Probe>(&enables);
  EXPECT_EQ(enables, 1);
  Go(Screens::celebs);
  EXPECT_EQ(enables, 2);
  EXPECT_EQ(menu->lastScreen, static_cast<int>(Screens::celebs));
}

// A `levelCompleted` of -1 means no level was just completed. Back from a question leads to the
// picker, but to the map after a completed or new level; back from the wheel returns to the
// question if the player came from there.
struct BackCase {
  const char* name;
  std::vector<Screens> path;  // screens gone to from the level map, in order
  int levelCompleted;
  bool newLevel;
  Screens expected;
};

TEST_F(MainMenuControllerTest, BackGoesWhereEachScreenSays) {
  const BackCase cases[] = {
      {"picker", {Screens::celebs}, -1, false, Screens::levels},
      {"question", {Screens::celebs, Screens::gamePlay}, -1, false, Screens::celebs},
      {"question after a new level",
       {Screens::celebs, Screens::gamePlay},
       -1,
       true,
       Screens::levels},
      {"question after a completed level",
       {Screens::celebs, Screens::gamePlay},
       2,
       false,
       Screens::levels},
      {"wheel from the map", {Screens::luckyWheel}, -1, false, Screens::levels},
      {"wheel from a question",
       {Screens::celebs, Screens::gamePlay, Screens::luckyWheel},
       -1,
       false,
       Screens::gamePlay},
      {"leaderboards", {Screens::leaderBoard}, -1, false, Screens::levels},
      {"champion quiz", {Screens::championQuiz}, -1, false, Screens::levels},
  };
  LoadMenu();
  for (const BackCase& c : cases) {
    Go(Screens::levels);
    GameData::Instance().levelCompleted = c.levelCompleted;
    // Both flags are set after the return to the map and before the path is walked, since coming
    // back to the map can clear this one. All cases share one menu, so each must write its own
    // values.
    menu->isNewLevelOpen = c.newLevel;
    for (Screens s : c.path) Go(s);
    menu->BackClick();
    driver.Step();
    EXPECT_EQ(menu->screen(), c.expected) << c.name;
    EXPECT_EQ(ShownScreens(), std::vector<Screens>{c.expected}) << c.name;
  }
}

TEST_F(MainMenuControllerTest, BackRunsItsOneShotListenersFirst) {
  LoadMenu();
  Go(Screens::celebs);
  std::vector<std::string> order;
  // The listener records the screen it runs on: 1 is still the picker, which proves it runs before
  // the switch. The second back click adds nothing, because the list is emptied after its first
  // use.
  menu->backClickEvent.push_back(
      [&] { order.push_back("claim screen " + std::to_string(menu->currentScreen)); });
  menu->BackClick();
  driver.Step();
  Go(Screens::celebs);
  menu->BackClick();
  EXPECT_EQ(order, std::vector<std::string>{"claim screen 1"});
  EXPECT_TRUE(menu->backClickEvent.empty());
}

class ChampionBackTest : public MainMenuControllerTest {
 protected:
  // Templates are registered before the menu is loaded. The quiz record must exist before the
  // question screen opens, and that screen in turn must be open before Gameplay has an instance to
  // take the test's question.
  void SetUp() override {
    MainMenuControllerTest::SetUp();
    GameplayView::RegisterTemplates();
    RegisterTestPopUp("quit_champion");
    LoadMenu();
    GameData& data = GameData::Instance();
    data.levelsDataBase.resize(1);
    data.levelsDataBase[0].championObject = ChampionObject{};
    Go(Screens::gamePlay);
    ASSERT_NE(Gameplay::Instance, nullptr);
    Gameplay::Instance->questionProgress = &question;
    menu->isChampionEnter = true;
  }
  void TearDown() override {
    // Gameplay holds a bare pointer to `question`. This class's members are destroyed before the
    // base fixture's driver, so the pointer is cleared while both still exist.
    if (Gameplay::Instance) Gameplay::Instance->questionProgress = nullptr;
    MainMenuControllerTest::TearDown();
  }
  QuestionProgress question;
};

TEST_F(ChampionBackTest, AnOpenQuestionWithHeartsAsksBeforeLeaving) {
  question.lifeNum = 1;
  menu->BackClick();
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
  EXPECT_TRUE(menu->isChampionEnter);
  EXPECT_NE(driver.Find("popUp_quit_champion"), nullptr);
}

TEST_F(ChampionBackTest, ADoneOrHeartlessQuestionLeavesForTheMapAndDropsAMarkedQuiz) {
  question.isDone = true;
  GameData::Instance().levelsDataBase[0].championObject->needsToDelete = true;
  menu->BackClick();
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::levels);
  EXPECT_FALSE(menu->isChampionEnter);
  EXPECT_FALSE(GameData::Instance().levelsDataBase[0].championObject.has_value());
  EXPECT_EQ(driver.Find("popUp_quit_champion"), nullptr);

  // No hearts left: also leaves, and a quiz not marked stays.
  Go(Screens::gamePlay);
  // The first half dropped the quiz and cleared the champion flag, so both are set up again. This
  // quiz is not marked for deletion and must outlive the exit.
  GameData::Instance().levelsDataBase[0].championObject = ChampionObject{};
  question.isDone = false;
  question.lifeNum = 0;
  menu->isChampionEnter = true;
  menu->BackClick();
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::levels);
  EXPECT_TRUE(GameData::Instance().levelsDataBase[0].championObject.has_value());
}

TEST_F(MainMenuControllerTest, EscapeClosesAClosablePopUpOrPressesBack) {
  RegisterTestPopUp("settings");
  RegisterTestPopUp("reset_game", /*canClose=*/false);
  LoadMenu();
  driver.PressKey("Escape");
  EXPECT_EQ(menu->screen(), Screens::levels) << "no back on the level map";

  Go(Screens::celebs);
  driver.Advance(0.3);
  popUps->OpenSettingsPopup();
  driver.Step();
  driver.PressKey("Escape");
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  EXPECT_EQ(menu->screen(), Screens::celebs) << "the first press only closes the pop-up";

  popUps->OpenResetGamePopup();
  driver.Step();
  driver.PressKey("Escape");
  // Escape respects canClosePopUp, and the refused press does not fall through to the back button
  // either. The direct ClosePopUp call below has no such limit and clears the way for the last
  // press.
  EXPECT_EQ(popUps->openPopUpsCounter, 1) << "a pop-up that must be answered stays";
  EXPECT_EQ(menu->screen(), Screens::celebs);
  popUps->VisiblePopUp()->ClosePopUp();
  driver.Advance(0.3);

  driver.PressKey("Escape");
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::levels);
}

TEST_F(MainMenuControllerTest, StoreOpensOverTheScreensWithFreshCoinsAndCloses) {
  LoadMenu();
  CoinController* counter = CoinController::Instance;
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(driver.TextOf("coinText"), "100");
  // The coins are changed in the data alone, without telling the counter; opening the store must
  // refresh it, and 12500 is shown in short form as 12.5K.
  GameData::Instance().coins = 12500;
  menu->OpenStore();
  EXPECT_TRUE(Shown(menu->storeScreen));
  EXPECT_EQ(driver.TextOf("coinText"), "12.5K");
  driver.PressKey("Escape");
  EXPECT_FALSE(Shown(menu->storeScreen));
  menu->OpenStore();
  driver.Step();
  EXPECT_TRUE(driver.Tap("storeClose"));
  EXPECT_FALSE(Shown(menu->storeScreen));
}

TEST_F(MainMenuControllerTest, ASecondMenuDestroysItself) {
  LoadMenu();
  Node* extra = driver.engine().sceneRoot()->CreateChild("extra");
  extra->AddBehaviour<MainMenuController>();
  // The extra menu is gone after a single step, and the first one stays the shared instance.
  driver.Step();
  EXPECT_EQ(MainMenuController::instance, menu);
  EXPECT_EQ(driver.Find("extra"), nullptr);
}

TEST_F(MainMenuControllerTest, AReloadedSceneMakesAFreshMenuAndKeepsOneHelper) {
  LoadMenu();
  GameHelper* helper = GameHelper::Instance();
  driver.engine().LoadSceneAsync(2);
  driver.StepFrames(3);
  // The new menu is read from the static instance, because `menu` still holds the pointer from the
  // first load. The helper, by contrast, must be the very same object, with no second copy made by
  // the new scene.
  EXPECT_NE(MainMenuController::instance, nullptr);
  EXPECT_EQ(GameHelper::Instance(), helper);
  EXPECT_EQ(driver.FindAll("GameHelper").size(), 1u);
  EXPECT_EQ(driver.FindAll("SoundController").size(), 1u);
  EXPECT_EQ(PopUpManager::Instance->openPopUpsCounter, 0);
}

}  // namespace
}  // namespace marbleth
