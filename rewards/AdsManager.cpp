#include "rewards/AdsManager.h"

#include "online/EventsManager.h"
#include "progression/PopUpManager.h"
#include "rewards/AdNetworkController.h"

namespace marbleth {

void AdsManager::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoVideo) {
  AdNetworkController* network = AdNetworkController::instance;
  if (network && network->ShowRewardedAd(onReward)) return;
  if (rewardedNotWorkCount < 2) {
    ++rewardedNotWorkCount;
    NoVideo(onNoVideo);
    return;
  }
  if (network && network->ShowInterstitialAd(std::move(onReward))) {
    rewardedNotWorkCount = 0;
    return;
  }
  // Nothing to show at all: the player still hears that no video came, and
  // the caller still gets its answer (a claim then pays its plain amount).
  NoVideo(onNoVideo);
}

void AdsManager::NoVideo(const std::function<void()>& onNoVideo) {
  if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenNoAds();
  if (onNoVideo) onNoVideo();
}

void AdsManager::LogRewardedFinish(const std::string& from) {
  EventsManager::LogEventRewardedFinish(from);
}

}  // namespace marbleth
