#pragma once
#include "platform/IAds.h"

namespace marbleth {

// The web build has no ad network: initialisation completes at once and
// every load fails with "no video", so the game takes its no-video path.
class WebAds : public IAds {
 public:
  static constexpr const char* kNoVideo = "no video";

  void Initialize(std::function<void()> onReady) override;
  void Load(AdKind kind, AdCallbacks callbacks) override;
  bool IsLoaded(AdKind) const override { return false; }
  void Show(AdKind) override {}
};

}  // namespace marbleth
