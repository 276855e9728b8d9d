/*
 * Loads and shows two kinds of advert, rewarded video and interstitial, through the platform's
 * IAds. Each kind goes round the same loop: request, loaded, show, closed, then a new request at
 * the end of the frame. The network's answers may arrive after the controller is gone, so the
 * callbacks that touch it hold a weak guard and do nothing once it has expired. Counters,
 * first-time flags and revenue are kept in GameData. Awake has to run before Initialize, since it
 * creates what the guards refer to.
 */
#include "rewards/AdNetworkController.h"

#include "content/GameData.h"
#include "online/EventsManager.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

// May be null on a platform without adverts, so callers check it first.
IAds* Network() {
  return Platform::Get().ads;
}

// Called before Show, so the flag is already up when the advert pauses the game. Nothing in this
// class takes it down again.
void MarkPauseFromAds() {
  if (GameHelper* helper = GameHelper::Instance()) helper->pauseFromAds = true;
}

// Gives null when the guard has expired and also when it was empty from the start, as in a
// controller whose Awake never created self_.
AdNetworkController* Alive(const std::weak_ptr<AdNetworkController*>& guard) {
  auto self = guard.lock();
  return self ? *self : nullptr;
}

}  // namespace

AdNetworkController::~AdNetworkController() {
  // The comparison keeps a duplicate's end from clearing the pointer to the controller that holds
  // the place.
  if (instance == this) instance = nullptr;
}

void AdNetworkController::Awake() {
  // A duplicate that fails to claim the place stops here, without a guard and without being kept
  // across loads.
  if (!ClaimInstance(instance)) return;
  self_ = std::make_shared<AdNetworkController*>(this);
  Engine::Get().DontDestroyOnLoad(node());
}

void AdNetworkController::OnDestroy() {
  if (instance == this) instance = nullptr;
  // Expires every guard handed out so far, which turns callbacks and end-of-frame steps still
  // waiting into no-ops.
  self_.reset();
}

void AdNetworkController::AtEndOfFrame(Guard guard, void (AdNetworkController::*step)()) {
  // Puts the step off until the network's callback has returned, and checks the guard again
  // because the controller may be destroyed in between.
  Engine::Get().RunAtEndOfFrame([guard, step] {
    if (AdNetworkController* self = Alive(guard)) (self->*step)();
  });
}

void AdNetworkController::PauseForAd() {
  if (pausedForAd_) return;
  pausedForAd_ = true;  // the platform pauses the game while its ad is on screen
}

void AdNetworkController::ResumeAfterAd() {
  if (!pausedForAd_) return;
  pausedForAd_ = false;
}

void AdNetworkController::BookRevenue(double micros) {
  GameData& data = GameData::Instance();
  // Divides in double and narrows to float afterwards.
  const float units = static_cast<float>(micros / kMicrosPerUnit);
  data.totalAdRevenue += units;
  data.totalLTV += units;
}

void AdNetworkController::Initialize() {
  IAds* ads = Network();
  if (!ads) return;
  Guard guard = self_;
  // The first adverts are requested from the callback, once the network reports that it is ready.
  ads->Initialize([guard] {
    if (AdNetworkController* self = Alive(guard)) {
      self->RequestInterstitial();
      self->RequestRewarded();
    }
  });
}

// ---------------------------------------------------------------- rewarded video

void AdNetworkController::RequestRewarded() {
  IAds* ads = Network();
  if (!ads) return;
  // An advert counts as available again only when onLoaded arrives for this request.
  rewardedLoaded_ = false;
  Guard guard = self_;
  AdCallbacks callbacks;
  callbacks.onLoaded = [guard] {
    if (AdNetworkController* self = Alive(guard)) self->rewardedLoaded_ = true;
  };
  callbacks.onFailed = [guard](const std::string&) {
    AdNetworkController* self = Alive(guard);
    if (!self) return;
    // The network reports a failed load and a failed show through the same callback; this flag
    // tells them apart. A failed show drops the reward unpaid and loads a new advert, while a
    // failed load is only noted.
    if (self->showingRewarded_) {  // the show failed
      self->showingRewarded_ = false;
      self->onRewarded_ = nullptr;
      self->ResumeAfterAd();
      AtEndOfFrame(guard, &AdNetworkController::RequestRewarded);
      return;
    }
    self->rewardedLoaded_ = false;
    self->rewardedIsFailedToLoad = true;
    EventsManager::LogEventRewardedFail(EventsManager::FromGeneral);
  };
  callbacks.onReward = [guard] {
    AdNetworkController* self = Alive(guard);
    if (!self) return;
    // Taken out and cleared before the call, so a second onReward pays nothing, and a reward that
    // starts another show does not have its new callback wiped.
    auto reward = std::move(self->onRewarded_);
    self->onRewarded_ = nullptr;
    if (reward) reward();
  };
  callbacks.onClosed = [guard] {
    AdNetworkController* self = Alive(guard);
    // Ignores a close that does not belong to a running show, for example one that follows a
    // failed show.
    if (!self || !self->showingRewarded_) return;
    self->showingRewarded_ = false;
    self->onRewarded_ = nullptr;  // closed without earning: nothing
    self->ResumeAfterAd();
    AtEndOfFrame(guard, &AdNetworkController::VideoClosed);
  };
  // Needs no guard: the revenue goes to GameData, so it is booked even when the controller is
  // gone.
  callbacks.onPaid = [](double micros) { BookRevenue(micros); };
  ads->Load(AdKind::Rewarded, std::move(callbacks));
}

void AdNetworkController::VideoClosed() {
  GameData& data = GameData::Instance();
  // Counts each finished show, whether or not the reward was earned.
  ++data.rewardedCounter;
  if (!data.firstRewarded) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstRewarded);
    data.firstRewarded = true;
  }
  RequestRewarded();
}

bool AdNetworkController::ShowRewardedAd(std::function<void()> onReward) {
  IAds* ads = Network();
  // On refusal `onReward` is dropped and the caller gets false. If an earlier load failed, this
  // call also starts a new request. A result of true means the show was started, not that the
  // reward was earned.
  if (!ads || !rewardedLoaded_ || !ads->IsLoaded(AdKind::Rewarded)) {
    if (rewardedIsFailedToLoad) RequestRewarded();
    return false;
  }
  MarkPauseFromAds();
  // All state is set before Show, because a callback may come from inside it; with
  // showingRewarded_ still false, a failed show would be taken for a failed load.
  onRewarded_ = std::move(onReward);
  rewardedLoaded_ = false;
  showingRewarded_ = true;
  PauseForAd();
  ads->Show(AdKind::Rewarded);
  return true;
}

// ---------------------------------------------------------------- full-screen advert

void AdNetworkController::RequestInterstitial() {
  // Follows RequestRewarded, but there is no onReward: the caller's callback waits for the close.
  IAds* ads = Network();
  if (!ads) return;
  interstitialLoaded_ = false;
  Guard guard = self_;
  AdCallbacks callbacks;
  callbacks.onLoaded = [guard] {
    if (AdNetworkController* self = Alive(guard)) self->interstitialLoaded_ = true;
  };
  callbacks.onFailed = [guard](const std::string&) {
    AdNetworkController* self = Alive(guard);
    if (!self) return;
    if (self->showingInterstitial_) {  // the show failed
      self->showingInterstitial_ = false;
      self->onInterstitialClosed_ = nullptr;
      self->ResumeAfterAd();
      AtEndOfFrame(guard, &AdNetworkController::RequestInterstitial);
      return;
    }
    self->interstitialLoaded_ = false;
    self->interstitialIsFailedToLoad = true;
  };
  callbacks.onClosed = [guard] {
    AdNetworkController* self = Alive(guard);
    if (!self || !self->showingInterstitial_) return;
    self->showingInterstitial_ = false;
    // Runs on any close of a running show, with nothing to earn first. After a failed show it has
    // already been dropped.
    auto reward = std::move(self->onInterstitialClosed_);
    self->onInterstitialClosed_ = nullptr;
    if (reward) reward();
    self->ResumeAfterAd();
    AtEndOfFrame(guard, &AdNetworkController::InterstitialClosed);
  };
  callbacks.onPaid = [](double micros) { BookRevenue(micros); };
  ads->Load(AdKind::Interstitial, std::move(callbacks));
}

void AdNetworkController::InterstitialClosed() {
  GameData& data = GameData::Instance();
  ++data.interstitialCounter;
  if (!data.firstInterstitial) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstInterstitial);
    data.firstInterstitial = true;
  }
  // The test for equality logs the event on the one close that brings the counter to this value,
  // not on later ones.
  if (data.interstitialCounter == kFiveInterstitials) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventUserShowFiveInterstitial);
  }
  RequestInterstitial();
}

bool AdNetworkController::ShowInterstitialAd(std::function<void()> onReward) {
  IAds* ads = Network();
  // Same rules as ShowRewardedAd: false means the callback was not kept, and a load that failed
  // before is tried again.
  if (!ads || !interstitialLoaded_ || !ads->IsLoaded(AdKind::Interstitial)) {
    if (interstitialIsFailedToLoad) RequestInterstitial();
    return false;
  }
  MarkPauseFromAds();
  onInterstitialClosed_ = std::move(onReward);
  interstitialLoaded_ = false;
  showingInterstitial_ = true;
  PauseForAd();
  ads->Show(AdKind::Interstitial);
  return true;
}

}  // namespace marbleth
