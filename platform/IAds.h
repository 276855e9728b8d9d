#pragma once
#include <functional>
#include <string>

namespace marbleth {

enum class AdKind { Rewarded, Interstitial };

// Ad network. Every callback runs on the main thread. onFailed reports a
// failed load, or a failed show of the loaded advert (the full-screen show
// failed event).
struct AdCallbacks {
  std::function<void()> onLoaded;
  // The load failed; after Show, the show failed (the ad is used up).
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onShown;   // the advert is on screen (the game is paused under it)
  std::function<void()> onReward;  // rewarded only: the player earned the reward
  std::function<void()> onClosed;
  // The ad earned revenue: `value` in micro-units of the currency
  // (1,000,000 = one unit).
  std::function<void(double value)> onPaid;
};

class IAds {
 public:
  virtual ~IAds() = default;
  virtual void Initialize(std::function<void()> onReady) = 0;
  virtual void Load(AdKind kind, AdCallbacks callbacks) = 0;
  virtual bool IsLoaded(AdKind kind) const = 0;
  virtual void Show(AdKind kind) = 0;
};

}  // namespace marbleth
