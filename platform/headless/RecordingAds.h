#pragma once
#include <string>
#include <vector>

#include "platform/IAds.h"

namespace marbleth {

// An ad network that fills or not as told. Show() plays the ad on the next
// frame: onPaid (micro-units), onReward (rewarded, when rewarding) and
// onClosed; or, when told to fail shows, onFailed. With SetHoldOpen the ad
// stays on screen until FinishShow().
class RecordingAds : public IAds {
 public:
  void Initialize(std::function<void()> onReady) override;
  void Load(AdKind kind, AdCallbacks callbacks) override;
  bool IsLoaded(AdKind kind) const override;
  void Show(AdKind kind) override;

  void SetFill(bool fill) { fill_ = fill; }
  void SetRewarding(bool rewarding) { rewarding_ = rewarding; }
  void SetPaidValue(double micros) { paidValue_ = micros; }
  void SetShowFails(bool fails) { showFails_ = fails; }
  void SetHoldOpen(bool hold) { holdOpen_ = hold; }
  // Ends an ad held open: paid, reward, closed, on the next frame.
  void FinishShow();
  bool showing() const { return static_cast<bool>(pending_); }
  bool initialized() const { return initialized_; }
  const std::vector<AdKind>& shown() const { return shown_; }
  int loadCount() const { return loads_; }

 private:
  bool fill_ = true;
  bool rewarding_ = true;
  bool initialized_ = false;
  bool showFails_ = false;
  bool holdOpen_ = false;
  double paidValue_ = 10000;       // 0.01 in currency units
  std::function<void()> pending_;  // the end of an ad held open
  int loads_ = 0;
  bool loaded_[2] = {false, false};
  AdCallbacks callbacks_[2];
  std::vector<AdKind> shown_;
};

}  // namespace marbleth
