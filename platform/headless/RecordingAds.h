#pragma once
#include <string>
#include <vector>

#include "platform/IAds.h"

namespace marbleth {

// An ad network that fills or not as told. Show() plays the ad at once:
// onReward (rewarded, when rewarding) then onClosed, both on the next frame.
class RecordingAds : public IAds {
 public:
  void Initialize(std::function<void()> onReady) override;
  void Load(AdKind kind, AdCallbacks callbacks) override;
  bool IsLoaded(AdKind kind) const override;
  void Show(AdKind kind) override;

  void SetFill(bool fill) { fill_ = fill; }
  void SetRewarding(bool rewarding) { rewarding_ = rewarding; }
  void SetPaidValue(double value) { paidValue_ = value; }
  bool initialized() const { return initialized_; }
  const std::vector<AdKind>& shown() const { return shown_; }
  int loadCount() const { return loads_; }

 private:
  bool fill_ = true;
  bool rewarding_ = true;
  bool initialized_ = false;
  double paidValue_ = 0.01;
  int loads_ = 0;
  bool loaded_[2] = {false, false};
  AdCallbacks callbacks_[2];
  std::vector<AdKind> shown_;
};

}  // namespace marbleth
