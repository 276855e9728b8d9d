/*
 * Follows watched videos through the game: the pop-up, the ad that pays out, the bar that slides
 * and pays the step bonus, and the wheel screen that shows the same count with a timer. The shared
 * state is watchVideoAmount in GameData together with the day it belongs to; a change of day sets
 * the count back to 0. Each video pays 25 coins at once, while the bonus of a completed step comes
 * later, when the bar has filled. Tests set the count before they open the pop-up or the wheel
 * screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "online/GameHelper.h"
#include "rewards/AdNetworkController.h"
#include "rewards/PopUpWatchVideo.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

// The watch-video pop-up and the bar and timer of the wheel screen, with a
// video always ready. The device clock stands at 2026-03-01 12:00 UTC (day
// 60 of the year).
class WatchVideoTest : public MainMenuFixture {
 protected:
  static constexpr int64_t kDeviceNow = 1772366400;  // 2026-03-01 12:00 UTC
  // The day of the year counted from 1: 31 + 28 + 1 for the first of March.
  static constexpr int kToday = 60;

  void SetUp() override {
    MainMenuFixture::SetUp();
    driver.platform().clock.SetNowUnixSeconds(kDeviceNow);
    GameData& data = GameData::Instance();
    // Marks the stored count as today's. With another day here, opening the pop-up would reset the
    // amounts that the tests prepare.
    data.watchVideoLastConnectDay = kToday;
    LoadMenu();
    AdNetworkController::instance->Initialize();
    // Gives the ad network the frames it needs to have a video ready before the test begins.
    driver.StepFrames(3);
  }

  PopUpWatchVideo* Open() {
    popUps->OpenWatchVideo();
    driver.Advance(0.3);
    return VisibleWatchVideo();
  }

  PopUpWatchVideo* VisibleWatchVideo() {
    return dynamic_cast<PopUpWatchVideo*>(popUps->VisiblePopUp());
  }

  // Taps the watch button and lets the video play and pay out.
  void Watch() {
    // An ASSERT inside a helper leaves only the helper, so after a failed tap the calling test
    // still goes on.
    ASSERT_TRUE(driver.Tap("watchButton"));
    driver.StepFrames(2);
  }

  int Count(const std::string& event) {
    const auto names = driver.platform().analytics.Names();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }

  RecordingAds& ads() { return driver.platform().ads; }
};

// The player starts with 100 coins and 3 hints. The third video makes 125 at once, and the filled
// bar adds 50 coins and 1 hint. The amounts before and after the slide are checked separately
// because they are paid at different moments.
TEST_F(WatchVideoTest, TheThirdVideoOfTheDayCompletesTheFirstStep) {
  GameData& data = GameData::Instance();
  data.watchVideoAmount = 2;
  PopUpWatchVideo* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(driver.TextOf("PopUpWatchVideo/panel/titleBox/title"), "WATCH VIDEO");
  EXPECT_EQ(driver.TextOf("videoBar/videoText"), "2/3");
  EXPECT_TRUE(driver.IsShown("bubble"));
  EXPECT_EQ(driver.TextOf("bubbleCoinText"), "+50");
  EXPECT_EQ(driver.TextOf("bubbleHintText"), "+1");

  Watch();
  EXPECT_EQ(data.coins, 125) << "25 coins per video, at once";
  EXPECT_EQ(data.watchVideoAmount, 3);
  EXPECT_EQ(Count("admob_rewarded_finish"), 1);
  // The loop looks at the parameters of the finish event; the count checked above makes sure that
  // there is one to look at.
  for (const auto& event : driver.platform().analytics.Events()) {
    if (event.name != "admob_rewarded_finish") continue;
    ASSERT_FALSE(event.parameters.empty());
    EXPECT_EQ(event.parameters.front(),
              (std::pair<std::string, std::string>{"from", "video_popup"}));
  }
  EXPECT_TRUE(driver.IsShown("blockImage")) << "the bar slides";
  EXPECT_EQ(data.freeHintsAmount, 3);

  // Long enough for the slide to end, after which the bar changes over to the next step, 0 of 5.
  driver.Advance(1.2);
  EXPECT_EQ(data.coins, 175) << "and the step's 50 when the bar fills";
  EXPECT_EQ(data.freeHintsAmount, 4);
  EXPECT_EQ(driver.TextOf("videoBar/videoText"), "0/5");
  EXPECT_FALSE(driver.IsShown("blockImage"));
  EXPECT_EQ(popUp->currentIndex, 2);
  driver.Advance(1.0);
  EXPECT_FALSE(driver.IsShown("bubble")) << "the bubble fades after two seconds";
}

// 23 videos are 15 for the first three steps and 8 in the last. The 24th pays 200 coins and 4
// hints. The stored amount is not set back when the cycle ends: it goes on to 25, which is shown
// as 1 of 3.
TEST_F(WatchVideoTest, TheTwentyFourthVideoCompletesTheLastStepAndTheCycleStartsAgain) {
  GameData& data = GameData::Instance();
  data.watchVideoAmount = 23;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(driver.TextOf("videoBar/videoText"), "8/9");
  EXPECT_EQ(driver.TextOf("bubbleCoinText"), "+200");
  Watch();
  driver.Advance(1.2);
  EXPECT_EQ(data.coins, 100 + 25 + 200);
  EXPECT_EQ(data.freeHintsAmount, 3 + 4);
  EXPECT_EQ(driver.TextOf("videoBar/videoText"), "0/3");

  Watch();
  driver.Advance(1.2);
  EXPECT_EQ(data.watchVideoAmount, 25);
  EXPECT_EQ(driver.TextOf("videoBar/videoText"), "1/3");
  EXPECT_EQ(data.coins, 100 + 25 + 200 + 25);
}

TEST_F(WatchVideoTest, ANewDayResetsTheCountBeforeTheStepIsLocated) {
  GameData& data = GameData::Instance();
  // The first day of a new year after the last day of the old one.
  driver.platform().clock.SetNowUnixSeconds(1798761600 + 3600);  // 2027-01-01 01:00 UTC
  // Day 1 is a smaller number than 365, so the check has to be for a different day, not for a
  // later one. If the step were located before the reset, 20 videos would show 5/9 instead of 0/3.
  data.watchVideoLastConnectDay = 365;
  data.watchVideoAmount = 20;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(data.watchVideoAmount, 0);
  EXPECT_EQ(data.watchVideoLastConnectDay, 1);
  EXPECT_EQ(driver.TextOf("videoBar/videoText"), "0/3");
}

TEST_F(WatchVideoTest, TheDayComesFromTheNetworkClockWhenItIsKnown) {
  GameData& data = GameData::Instance();
  GameHelper* helper = GameHelper::Instance();
  // With the network time known, today is currentDate plus what the device clock has counted since
  // deltaDistance. That is set to the present moment, so the day is 61 although the device still
  // says 60, and the count of 4 is reset.
  helper->internetState = InternetState::yesApi;
  helper->currentDate = {kDeviceNow + 86400, 0};  // the device clock is a day behind
  helper->deltaDistance = driver.platform().clock.NowUnixSeconds();
  data.watchVideoAmount = 4;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(data.watchVideoLastConnectDay, kToday + 1);
  EXPECT_EQ(data.watchVideoAmount, 0);
}

TEST_F(WatchVideoTest, WithNoVideoNoAdsShowsAndThenAFreshWatchVideoPopUp) {
  ads().SetFill(false);
  // The fixture already has a video ready, so another request is made now that none can be filled.
  AdNetworkController::instance->RequestRewarded();
  driver.StepFrames(2);
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(driver.Tap("watchButton"));
  driver.Advance(0.3);
  ASSERT_NE(driver.Find("PopUpNoAds"), nullptr);
  EXPECT_TRUE(driver.IsShown("PopUpNoAds"));
  EXPECT_EQ(driver.TextOf("tryAgainText"), "TRY AGAIN");
  EXPECT_EQ(popUps->openPopUpsCounter, 2) << "no_ads, and a watch-video pop-up waiting";

  // Trying again closes the notice and brings up the watch-video pop-up that was waiting behind
  // it. Nothing was watched, so the coins stay at 100.
  ASSERT_TRUE(driver.Tap("tryAgainButton"));
  driver.Advance(0.3);
  ASSERT_NE(VisibleWatchVideo(), nullptr);
  EXPECT_EQ(GameData::Instance().coins, 100);
}

TEST_F(WatchVideoTest, AVideoClosedEarlyGrantsNothing) {
  // The video still runs, but it ends without a reward. Neither the coins, nor the count, nor the
  // finish event may change.
  ads().SetRewarding(false);
  ASSERT_NE(Open(), nullptr);
  Watch();
  driver.Advance(1.2);
  EXPECT_EQ(GameData::Instance().coins, 100);
  EXPECT_EQ(GameData::Instance().watchVideoAmount, 0);
  EXPECT_EQ(Count("admob_rewarded_finish"), 0);
}

TEST_F(WatchVideoTest, ClosingDuringTheSlideStillPaysTheStepBonus) {
  GameData& data = GameData::Instance();
  data.watchVideoAmount = 2;
  ASSERT_NE(Open(), nullptr);
  Watch();
  // Stops in the middle of the slide, when the 25 coins are paid but the bonus is not. Closing
  // here must still bring the total to 100 + 25 + 50 = 175.
  driver.Advance(0.3);
  driver.PressKey("Escape");
  driver.Advance(0.5);
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  EXPECT_EQ(data.coins, 175);
  EXPECT_EQ(data.freeHintsAmount, 4);
}

// The wheel screen keeps up with the count while it is open, both when a video is watched and when
// the day changes. 5 videos are 2 into the second step, and the next one shows 3/5.
TEST_F(WatchVideoTest, TheWheelScreensBarFollowsTheCountAndItsTimerTheDay) {
  GameData& data = GameData::Instance();
  // Two seconds before midnight UTC.
  driver.platform().clock.SetNowUnixSeconds(kDeviceNow + 12 * 3600 - 2);
  data.watchVideoAmount = 5;
  menu->GoToScreen(Screens::luckyWheel);
  driver.Advance(0.3);
  EXPECT_EQ(driver.TextOf("watchVideoBar/videoText"), "2/5");
  EXPECT_EQ(driver.TextOf("watchVideoTimer"), "00:00:02");

  // A video from the strip's button moves the bar.
  ASSERT_TRUE(driver.Tap("watchVideoOpen"));
  driver.Advance(0.3);
  Watch();
  EXPECT_EQ(driver.TextOf("watchVideoBar/videoText"), "3/5");
  driver.Advance(1.2);
  popUps->VisiblePopUp()->ClosePopUp();
  // The waits since the clock was set now add up to more than 3 seconds, so midnight, 2 seconds
  // away at the start, has passed. The screen was not opened again, so it must notice the new day
  // by itself.
  driver.Advance(1.5);

  // Past midnight the count starts again.
  EXPECT_EQ(data.watchVideoAmount, 0);
  EXPECT_EQ(data.watchVideoLastConnectDay, kToday + 1);
  EXPECT_EQ(driver.TextOf("watchVideoBar/videoText"), "0/3");
  driver.Advance(1.0);
  // Compares only hours and minutes, because the seconds depend on how many frames have run since
  // midnight.
  EXPECT_EQ(driver.TextOf("watchVideoTimer").substr(0, 5), "23:59");
}

}  // namespace
}  // namespace marbleth
