#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/GameHelper.h"
#include "rewards/AdNetworkController.h"
#include "rewards/AdsManager.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

class AdsManagerTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    RegisterTestPopUp("no_ads");
    LoadMenu();
    // The controller is read after the menu has loaded, and the tests start it themselves so that
    // they can set the fill first.
    network = AdNetworkController::instance;
    ASSERT_NE(network, nullptr);
  }

  RecordingAds& ads() { return driver.platform().ads; }

  // Starts the network with or without fill and lets the loads end.
  void StartNetwork(bool fill) {
    // The fill is set before Initialize so that the very first loads already see it.
    ads().SetFill(fill);
    network->Initialize();
    driver.StepFrames(3);
  }

  void Request() {
    // Both callbacks only count, so a test can tell a grant from a miss, and a closed or failed
    // video from both: then neither number moves.
    AdsManager::ShowRewardedAd([this] { ++rewards; }, [this] { ++noVideo; });
    driver.StepFrames(2);
  }

  AdNetworkController* network = nullptr;
  int rewards = 0;
  int noVideo = 0;
};

TEST_F(AdsManagerTest, AReadyVideoPlaysAndRewardsOnce) {
  StartNetwork(true);
  ASSERT_TRUE(network->rewardedLoaded());
  // Taken after the initial loads have ended, so the difference below is just the reload that
  // follows the closed video.
  const int loadsBefore = ads().loadCount();
  AdsManager::ShowRewardedAd([this] { ++rewards; }, [this] { ++noVideo; });
  EXPECT_TRUE(GameHelper::Instance()->pauseFromAds) << "the resume after it must not refetch";
  driver.StepFrames(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(noVideo, 0);
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  EXPECT_EQ(ads().loadCount(), loadsBefore + 1) << "the next video is requested after closing";
  EXPECT_TRUE(network->rewardedLoaded());
}

TEST_F(AdsManagerTest, AVideoClosedWithoutEarningGrantsNothing) {
  StartNetwork(true);
  ads().SetRewarding(false);
  Request();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(noVideo, 0);
}

// The first two misses call the no-video callback and open a pop-up. The third request shows the
// full-screen advert instead, pays the reward and sets the miss count back to 0.
TEST_F(AdsManagerTest, TwoMissesShowNoAdsThenAFullScreenAdvertStandsIn) {
  StartNetwork(false);
  EXPECT_TRUE(network->rewardedIsFailedToLoad);
  Request();
  Request();
  EXPECT_EQ(noVideo, 2);
  EXPECT_EQ(popUps->openPopUpsCounter, 2) << "one no_ads pop-up per miss, queued";

  // A full-screen advert is ready, the video still is not.
  ads().SetFill(true);
  // Only the full-screen advert is requested after the fill is switched on, so the video stays
  // unavailable and the next request is the third miss.
  network->RequestInterstitial();
  driver.StepFrames(2);
  ASSERT_TRUE(network->interstitialLoaded());
  AdsManager::ShowRewardedAd([this] { ++rewards; }, [this] { ++noVideo; });
  EXPECT_EQ(AdsManager::rewardedNotWorkCount, 0);
  driver.StepFrames(2);
  EXPECT_EQ(rewards, 1) << "granted when the advert closes";
  EXPECT_EQ(noVideo, 2);
  EXPECT_EQ(ads().shown(), std::vector<AdKind>{AdKind::Interstitial});
}

TEST_F(AdsManagerTest, WithNoAdvertEitherTheThirdMissStillSaysSoAndAnswersTheCaller) {
  StartNetwork(false);
  Request();
  Request();
  Request();
  // A claim waiting on the answer would otherwise pay nothing.
  EXPECT_EQ(noVideo, 3);
  EXPECT_EQ(popUps->openPopUpsCounter, 3);
  EXPECT_EQ(AdsManager::rewardedNotWorkCount, 2);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, AMissAsksForANewVideoWhenALoadHasFailed) {
  StartNetwork(false);
  const int loads = ads().loadCount();
  Request();
  EXPECT_EQ(ads().loadCount(), loads + 1);
  // The new load fills this time: the next request plays.
  ads().SetFill(true);
  // This request still misses, because the last load failed, but it starts a load that fills. The
  // request after it plays, which makes one reward and not two.
  Request();
  Request();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, ClosedVideosAndAdvertsAreCountedWithTheirFirstTimeEvents) {
  // 12345 micro-units are 0.012345 units, so two closed videos add 0.02469 to both the revenue and
  // the LTV total.
  ads().SetPaidValue(12345);  // micro-units
  StartNetwork(true);
  GameData& data = GameData::Instance();
  Request();
  Request();
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(data.rewardedCounter, 2);
  EXPECT_TRUE(data.firstRewarded);
  EXPECT_NEAR(data.totalAdRevenue, 2 * 0.012345, 1e-6);
  EXPECT_NEAR(data.totalLTV, 2 * 0.012345, 1e-6);

  // Starting at 3, two shows bring the counter to 5 and trigger the five-adverts event. The
  // first_interstitial event is still expected once, so it cannot depend on the counter being 0.
  data.interstitialCounter = 3;
  for (int i = 0; i < 2; ++i) {
    // A null callback is allowed here: the advert is shown and counted without anything to grant.
    ASSERT_TRUE(network->ShowInterstitialAd(nullptr));
    driver.StepFrames(3);
  }
  EXPECT_EQ(data.interstitialCounter, 5);
  const std::vector<std::string> names = driver.platform().analytics.Names();
  auto count = [&](const std::string& name) {
    return std::count(names.begin(), names.end(), name);
  };
  EXPECT_EQ(count("first_rewarded"), 1);
  EXPECT_EQ(count("first_interstitial"), 1);
  EXPECT_EQ(count("user_show_five_interstitial"), 1);
}

TEST_F(AdsManagerTest, FailedLoadsAreReportedFromGeneral) {
  StartNetwork(false);
  const auto& events = driver.platform().analytics.Events();
  ASSERT_FALSE(events.empty());
  // The failed video load has to be the very first event, ahead of anything else the start may
  // log.
  EXPECT_EQ(events[0].name, "admob_rewarded_failed");
  EXPECT_EQ(events[0].parameters,
            (EventParameters{{"from", "general"}, {"language", "en"}, {"database", "data_en"}}));
}

TEST_F(AdsManagerTest, TheResumeAfterAnAdvertTellsTheOldTimeWithoutAFetch) {
  StartNetwork(true);
  int told = 0;
  GameHelper::Instance()->isStartSessionMainMenu = true;
  GameHelper::Instance()->takeInternetTime.Add([&] { ++told; });
  // The advert stays open until FinishShow, which leaves room for the platform's pause and resume
  // around it.
  ads().SetHoldOpen(true);
  AdsManager::ShowRewardedAd([this] { ++rewards; });
  EXPECT_TRUE(network->isShowingAd());
  driver.engine().ApplicationPause(true);  // the platform pauses while the ad shows
  driver.StepFrames(5);
  EXPECT_EQ(rewards, 0);

  // Counted while the advert is still open, so that a time fetch started by the resume would show
  // up as one request more.
  const size_t requests = driver.platform().http.requests().size();
  ads().FinishShow();
  // The advert closes one frame before the application resumes. The pauseFromAds mark has to last
  // until that resume, which then clears it.
  driver.StepFrames(1);
  driver.engine().ApplicationPause(false);
  driver.StepFrames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(network->isShowingAd());
  EXPECT_FALSE(GameHelper::Instance()->pauseFromAds);
  EXPECT_EQ(told, 1) << "the old time is told again";
  EXPECT_EQ(driver.platform().http.requests().size(), requests) << "and no new one is fetched";
}

TEST_F(AdsManagerTest, AFailedShowGrantsNothingResumesAndLoadsTheNextOne) {
  StartNetwork(true);
  ads().SetShowFails(true);
  const int loads = ads().loadCount();
  Request();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(noVideo, 0) << "the video was there; its show failed";
  EXPECT_FALSE(network->isShowingAd());
  // The failed show uses up the loaded video, so a new one is requested at once. That load is what
  // lets the second request below pay.
  EXPECT_EQ(ads().loadCount(), loads + 1);
  EXPECT_EQ(GameData::Instance().rewardedCounter, 0) << "a failed show is not a closed video";
  ads().SetShowFails(false);
  Request();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, TheFullScreenStandInPaysAgainAfterTwoMoreMisses) {
  StartNetwork(false);
  for (int round = 0; round < 2; ++round) {
    // Only a full-screen advert fills.
    ads().SetFill(true);
    network->RequestInterstitial();
    driver.StepFrames(2);
    ads().SetFill(false);
    Request();
    Request();
    EXPECT_EQ(noVideo, 2 * (round + 1));
    Request();  // the third miss
    // Round 0 ends with 2 misses reported and 1 reward, round 1 with 4 and 2. The count has to
    // return to 0 each time, or the second round would pay too early.
    EXPECT_EQ(rewards, round + 1) << round;
    EXPECT_EQ(AdsManager::rewardedNotWorkCount, 0);
  }
}

}  // namespace
}  // namespace marbleth
