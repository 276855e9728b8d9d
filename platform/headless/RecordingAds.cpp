/*
 * Plays the part of an ad network: Load stores the callbacks and the fill result per slot, and
 * Show uses that result up and queues the ending. Outcomes travel through Engine::Post on copies
 * of the callbacks, so a new Load for the same slot can't redirect an ending already queued.
 */
#include "platform/headless/RecordingAds.h"

#include "platform/Engine.h"

namespace marbleth {

namespace {
int Slot(AdKind kind) {
  return kind == AdKind::Rewarded ? 0 : 1;
}
}  // namespace

void RecordingAds::Initialize(std::function<void()> onReady) {
  initialized_ = true;
  if (onReady) Engine::Get().Post(std::move(onReady));
}

void RecordingAds::Load(AdKind kind, AdCallbacks callbacks) {
  ++loads_;
  int s = Slot(kind);
  callbacks_[s] = std::move(callbacks);
  // IsLoaded changes at once, a frame before onLoaded or onFailed arrives.
  loaded_[s] = fill_;
  AdCallbacks cb = callbacks_[s];
  bool fill = fill_;
  Engine::Get().Post([cb, fill] {
    if (fill && cb.onLoaded) cb.onLoaded();
    if (!fill && cb.onFailed) cb.onFailed("no fill");
  });
}

bool RecordingAds::IsLoaded(AdKind kind) const {
  return loaded_[Slot(kind)];
}

void RecordingAds::Show(AdKind kind) {
  int s = Slot(kind);
  AdCallbacks cb = callbacks_[s];
  if (!loaded_[s]) {
    Engine::Get().Post([cb] {
      if (cb.onFailed) cb.onFailed("not loaded");
    });
    return;
  }
  // A failed show uses up the ad too, so another Load is needed before the next Show.
  loaded_[s] = false;
  if (showFails_) {
    Engine::Get().Post([cb] {
      if (cb.onFailed) cb.onFailed("show failed");
    });
    return;
  }
  shown_.push_back(kind);
  bool reward = rewarding_ && kind == AdKind::Rewarded;
  double value = paidValue_;
  auto end = [cb, reward, value] {
    if (cb.onPaid) cb.onPaid(value);
    if (reward && cb.onReward) cb.onReward();
    if (cb.onClosed) cb.onClosed();
  };
  if (holdOpen_) {
    pending_ = end;
    return;
  }
  Engine::Get().Post(end);
}

void RecordingAds::FinishShow() {
  if (!pending_) return;
  Engine::Get().Post(std::move(pending_));
  // A moved-from std::function has an unspecified state; clearing it makes showing() false and a
  // second FinishShow a no-op.
  pending_ = nullptr;
}

}  // namespace marbleth
