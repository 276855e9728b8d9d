#pragma once
#include <functional>
#include <memory>

#include "platform/Behaviour.h"

namespace marbleth {

// Keeps one rewarded video and one full-screen advert loaded through the
// platform's ad network, shows them on request and loads the next one after
// each use or failure. One for the whole run (survives scene loads; a later
// copy destroys itself).
//
// Every ad callback arrives on the main thread; the reward is handed to the
// caller's handler in the callback's frame (callers defer their grant to
// that frame's end). Closing and a failed show are handled at the end of
// their frame: a closed video or advert is counted in the player record
// (with the first-time events) and the next one requested; a failed show
// only requests the next one. Paid events arrive in micro-units and are
// added, in currency units, to both revenue totals.
//
// While an ad is on screen the platform pauses the game as when it goes to
// the background (the web app stops frames and calls the pause hooks);
// GameHelper's pauseFromAds, set before each show, makes that resume skip
// the time fetch.
class AdNetworkController : public Behaviour {
 public:
  static inline AdNetworkController* instance = nullptr;
  static constexpr double kMicrosPerUnit = 1000000.0;
  static constexpr int kFiveInterstitials = 5;

  bool rewardedIsFailedToLoad = false;      // a load failed in this run (never cleared)
  bool interstitialIsFailedToLoad = false;  // likewise for the full-screen advert

  ~AdNetworkController() override;
  void Awake() override;
  void OnDestroy() override;

  // Initialises the network; when it is ready, loads the first full-screen
  // advert and then the first video.
  void Initialize();
  void RequestRewarded();
  void RequestInterstitial();

  // Shows the loaded video; `onReward` runs when the network reports the
  // reward. False (and a new load if one has failed before) when none is
  // ready.
  bool ShowRewardedAd(std::function<void()> onReward);
  // Shows the loaded full-screen advert; `onReward` runs when it is closed.
  bool ShowInterstitialAd(std::function<void()> onReward);

  bool rewardedLoaded() const { return rewardedLoaded_; }
  // An ad is on screen (shown, not yet closed or failed).
  bool isShowingAd() const { return pausedForAd_; }
  bool interstitialLoaded() const { return interstitialLoaded_; }

 private:
  using Guard = std::weak_ptr<AdNetworkController*>;
  // Runs `step` on this controller at the end of the frame, if it still exists.
  static void AtEndOfFrame(Guard guard, void (AdNetworkController::*step)());
  static void BookRevenue(double micros);
  void VideoClosed();
  void InterstitialClosed();
  void PauseForAd();
  void ResumeAfterAd();

  bool rewardedLoaded_ = false;
  bool interstitialLoaded_ = false;
  bool showingRewarded_ = false;
  bool showingInterstitial_ = false;
  bool pausedForAd_ = false;
  std::function<void()> onRewarded_;
  std::function<void()> onInterstitialClosed_;
  std::shared_ptr<AdNetworkController*> self_;  // ad callbacks hold it weakly
};

}  // namespace marbleth
