#include "rewards/AdNetworkController.h"

#include "online/GameHelper.h"
#include "online/NetworkEvents.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

IAds* Network() {
  return Platform::Get().ads;
}

void MarkPauseFromAds() {
  if (GameHelper* helper = GameHelper::Instance()) helper->pauseFromAds = true;
}

}  // namespace

AdNetworkController::~AdNetworkController() {
  if (instance == this) instance = nullptr;
}

void AdNetworkController::Awake() {
  if (instance && instance != this) {
    SetEnabled(false);
    Engine::Get().Destroy(node());
    return;
  }
  instance = this;
  Engine::Get().DontDestroyOnLoad(node());
}

void AdNetworkController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdNetworkController::Initialize() {
  IAds* ads = Network();
  if (!ads) return;
  ads->Initialize([this] {
    RequestInterstitial();
    RequestRewarded();
  });
}

void AdNetworkController::RequestRewarded() {
  IAds* ads = Network();
  if (!ads) return;
  rewardedLoaded_ = false;
  AdCallbacks callbacks;
  callbacks.onLoaded = [this] { rewardedLoaded_ = true; };
  callbacks.onFailed = [this](const std::string&) {
    rewardedLoaded_ = false;
    rewardedIsFailedToLoad = true;
    NetworkEvents::Log("admob_rewarded_failed", {{"from", "general"}});
  };
  callbacks.onReward = [this] {
    auto reward = std::move(onRewarded_);
    onRewarded_ = nullptr;
    if (reward) reward();
  };
  callbacks.onClosed = [this] { Engine::Get().RunAtEndOfFrame([this] { AfterUse(true); }); };
  ads->Load(AdKind::Rewarded, std::move(callbacks));
}

void AdNetworkController::RequestInterstitial() {
  IAds* ads = Network();
  if (!ads) return;
  interstitialLoaded_ = false;
  AdCallbacks callbacks;
  callbacks.onLoaded = [this] { interstitialLoaded_ = true; };
  callbacks.onFailed = [this](const std::string&) {
    interstitialLoaded_ = false;
    interstitialIsFailedToLoad = true;
  };
  callbacks.onClosed = [this] {
    auto reward = std::move(onInterstitialClosed_);
    onInterstitialClosed_ = nullptr;
    if (reward) reward();
    Engine::Get().RunAtEndOfFrame([this] { AfterUse(false); });
  };
  ads->Load(AdKind::Interstitial, std::move(callbacks));
}

void AdNetworkController::AfterUse(bool rewarded) {
  if (rewarded) {
    RequestRewarded();
  } else {
    RequestInterstitial();
  }
}

bool AdNetworkController::ShowRewardedAd(std::function<void()> onReward) {
  IAds* ads = Network();
  if (!ads || !rewardedLoaded_ || !ads->IsLoaded(AdKind::Rewarded)) {
    if (rewardedIsFailedToLoad) RequestRewarded();
    return false;
  }
  MarkPauseFromAds();
  onRewarded_ = std::move(onReward);
  rewardedLoaded_ = false;
  ads->Show(AdKind::Rewarded);
  return true;
}

bool AdNetworkController::ShowInterstitialAd(std::function<void()> onReward) {
  IAds* ads = Network();
  if (!ads || !interstitialLoaded_ || !ads->IsLoaded(AdKind::Interstitial)) {
    if (interstitialIsFailedToLoad) RequestInterstitial();
    return false;
  }
  MarkPauseFromAds();
  onInterstitialClosed_ = std::move(onReward);
  interstitialLoaded_ = false;
  ads->Show(AdKind::Interstitial);
  return true;
}

}  // namespace marbleth
