#include <gtest/gtest.h>

#include "core/GameConsts.h"
#include "progression/PopUpResetGame.h"
#include "rewards/NotificationController.h"
#include "tests/progression/SettingsFixture.h"

namespace marbleth {
namespace {

namespace fx = settings_fixture;

class PopUpResetGameTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    // Stands in for the loader, so that the data stays as the reset left it and a load can be
    // counted.
    driver.engine().RegisterScene(1, [this](Node* scene) {
      ++loaderLoads;
      scene->CreateChild("LoaderStandIn");
    });
    GameData& data = GameData::Instance();
    // The current database has the value 7 but sits at index 1, so the reset must find it by
    // value. Using 7 as an index would run past the two entries.
    data.levelsDataBase = {fx::DataBaseWithProgress(0), fx::DataBaseWithProgress(7)};
    data.currentDataBase = 7;
    // These values all differ from what a new game would plausibly hold, so a reset that touched
    // one of them would be seen.
    data.coins = 321;
    data.freeHintsAmount = 9;
    data.totalHintUsed = 4;
    data.isFacebookPrizeCollect = true;
    data.isInstagramPrizeCollect = true;
    data.isTikTokPrizeCollect = true;
    data.isYoutubePrizeCollect = true;
    data.isSoundOn = false;
    data.levelCompleted = 2;
    LoadMenu();
    popUps->OpenResetGamePopup();
    driver.Advance(0.25);
  }

  int loaderLoads = 0;
};

TEST_F(PopUpResetGameTest, ResetClearsTheCurrentDataBaseOnlyAndReloadsTheLoader) {
  const GameData& data = GameData::Instance();
  // Both are copies, not references. The reset changes the vector in place, and a reference would
  // compare the new state with itself.
  const LevelsDataBase untouched = data.levelsDataBase[0];
  const LevelsDataBase before = data.levelsDataBase[1];
  EXPECT_EQ(driver.TextOf("resetDescription"), "ARE YOU SURE YOU WANT TO RESET THE GAME?");
  EXPECT_EQ(driver.TextOf("resetButtonText"), "RESET");
  EXPECT_EQ(driver.TextOf("noButtonText"), "NO THANKS");
  ASSERT_TRUE(driver.Tap("resetButton"));

  const LevelsDataBase& db = data.levelsDataBase[1];
  EXPECT_EQ(db.stars, 0);
  EXPECT_EQ(db.questionSolved, 0);
  EXPECT_EQ(db.allTimeStars, 0);
  EXPECT_EQ(db.weekStars, 0);
  EXPECT_EQ(db.monthStars, 0);
  EXPECT_EQ(db.version, before.version);
  EXPECT_EQ(db.championObject, before.championObject) << "the champion quiz stays";
  // One state per level in order: index 0 is the first level and index 2 the VIP level, and those
  // two are playable after a reset.
  const std::vector<LevelState> states = {LevelState::progress, LevelState::locked,
                                          LevelState::progress, LevelState::locked};
  ASSERT_EQ(db.levelProgresses.size(), states.size());
  for (size_t l = 0; l < states.size(); ++l) {
    SCOPED_TRACE(l);
    const LevelProgress& level = db.levelProgresses[l];
    EXPECT_EQ(level.levelState, states[l]) << "the first level and the VIP level are open";
    EXPECT_EQ(level.doneCount, 0);
    // The amounts a level pays out belong to its content, not to the player's progress, so they
    // must survive.
    EXPECT_EQ(level.starAmount, before.levelProgresses[l].starAmount);
    EXPECT_EQ(level.coinAmount, before.levelProgresses[l].coinAmount);
    for (size_t q = 0; q < level.levels.size(); ++q) {
      const QuestionProgress& question = level.levels[q];
      EXPECT_FALSE(question.isDone);
      // The saved state of a half finished question has to be gone completely, so each of the four
      // fields must test as empty.
      EXPECT_FALSE(question.word || question.wordColorState || question.letters ||
                   question.lettersColorState);
      // Lives go back to the full VIP number in every question, not only in those of the VIP
      // level.
      EXPECT_EQ(question.lifeNum, GameConsts::LIFE_NUM_VIP);
      EXPECT_EQ(question.keyboardLang, "fr");
      EXPECT_EQ(question.timeNextLifeURL, before.levelProgresses[l].levels[q].timeNextLifeURL);
    }
  }
  EXPECT_EQ(data.levelsDataBase[0], untouched) << "other databases keep their progress";

  EXPECT_EQ(data.coins, 321);
  EXPECT_EQ(data.freeHintsAmount, 9);
  EXPECT_EQ(data.totalHintUsed, 4);
  EXPECT_FALSE(data.isSoundOn);
  // Of the four prize flags set in SetUp, this one stays while the other three are cleared.
  EXPECT_TRUE(data.isYoutubePrizeCollect);
  EXPECT_FALSE(data.isFacebookPrizeCollect || data.isInstagramPrizeCollect ||
               data.isTikTokPrizeCollect);
  // Was 2 before the reset; -1 stands for no level completed.
  EXPECT_EQ(data.levelCompleted, -1);

  // The scene change takes a moment, and during that time the pop-up is still there but must not
  // accept a second decision.
  EXPECT_FALSE(driver.Tap("noButton")) << "nothing on it takes a tap once it resets";
  ASSERT_TRUE(driver.StepUntil([&] { return driver.engine().scenes().activeIndex() == 1; }, 2.0));
  EXPECT_EQ(loaderLoads, 1);
  EXPECT_NE(driver.Find("LoaderStandIn"), nullptr);
}

TEST_F(PopUpResetGameTest, ResetTakesBackTheHeartNoticesOfTheResetQuestions) {
  const int64_t now = 1767268800;  // 12:00 UTC, within the allowed hours
  driver.platform().clock.SetNowUnixSeconds(now);
  // Question 3 of the current database refills last; the champion quiz,
  // which the reset leaves alone, refills sooner.
  NotificationController::UpdateHeartNotification(0, 0, now + 600);
  NotificationController::UpdateHeartNotification(3, 0, now + 3000);
  ASSERT_EQ(driver.platform().notifications.ScheduledWithData("hearts").size(), 1u);
  ASSERT_TRUE(driver.Tap("resetButton"));

  const auto& entries = GameData::Instance().heartNotificationObjects;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, 0) << "the champion quiz's hearts still refill";
  const auto pending = driver.platform().notifications.ScheduledWithData("hearts");
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireTimeLocalUnix, now + 600);

  // With only reset questions refilling, no notice is left at all.
  GameData::Instance().heartNotificationObjects.clear();
  driver.platform().notifications.CancelAll();
  LevelsDataBase& db = GameData::Instance().levelsDataBase[1];
  db.levelProgresses[0].levels[4].lifeNum = 3;  // question 5 lost hearts again
  NotificationController::UpdateHeartNotification(5, 0, now + 900);
  PopUpResetGame::ResetDataBase(db);
  EXPECT_TRUE(GameData::Instance().heartNotificationObjects.empty());
  EXPECT_TRUE(driver.platform().notifications.ScheduledWithData("hearts").empty());
}

TEST_F(PopUpResetGameTest, NoThanksClosesAndChangesNothing) {
  // A full copy of the vector, so one comparison covers every database and each of its fields.
  const std::vector<LevelsDataBase> before = GameData::Instance().levelsDataBase;
  ASSERT_TRUE(driver.Tap("noButton"));
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  // Gives a scene load enough time to show up before the test states that none took place.
  driver.Advance(1.0);
  EXPECT_EQ(GameData::Instance().levelsDataBase, before);
  EXPECT_EQ(GameData::Instance().levelCompleted, 2);
  EXPECT_EQ(loaderLoads, 0);
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 2);
}

}  // namespace
}  // namespace marbleth
