#include <gtest/gtest.h>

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
    network = AdNetworkController::instance;
    ASSERT_NE(network, nullptr);
  }

  RecordingAds& ads() { return driver.platform().ads; }

  // Starts the network with or without fill and lets the loads end.
  void StartNetwork(bool fill) {
    ads().SetFill(fill);
    network->Initialize();
    driver.StepFrames(3);
  }

  void Request() {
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

TEST_F(AdsManagerTest, TwoMissesShowNoAdsThenAFullScreenAdvertStandsIn) {
  StartNetwork(false);
  EXPECT_TRUE(network->rewardedIsFailedToLoad);
  Request();
  Request();
  EXPECT_EQ(noVideo, 2);
  EXPECT_EQ(popUps->openPopUpsCounter, 2) << "one no_ads pop-up per miss, queued";

  // A full-screen advert is ready, the video still is not.
  ads().SetFill(true);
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

TEST_F(AdsManagerTest, WithNoAdvertEitherTheThirdMissEndsSilently) {
  StartNetwork(false);
  Request();
  Request();
  Request();
  EXPECT_EQ(noVideo, 2);
  EXPECT_EQ(popUps->openPopUpsCounter, 2);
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
  Request();
  Request();
  EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace marbleth
