/*
 * Runs one clip at a time for a node. SetTrigger makes a clip current and shows its first state,
 * and Step then feeds it a growing normalised time until it ends. An empty playing_ means idle,
 * which both Step and the default clip logic test for.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Node.h"

namespace marbleth {

bool Animator::SetTrigger(const std::string& trigger) {
  auto it = clips_.find(trigger);
  if (it == clips_.end()) return false;
  playing_ = trigger;
  interrupted_.clear();
  time_ = 0;
  if (it->second.apply) it->second.apply(node(), 0.f);
  return true;
}

void Animator::SetDefaultClip(const std::string& trigger) {
  defaultClip_ = trigger;
  if (!trigger.empty() && playing_.empty() && node()->ActiveInHierarchy()) SetTrigger(trigger);
}

void Animator::OnActiveChanged(bool active) {
  if (!active) {
    if (!playing_.empty()) interrupted_ = playing_;
    playing_.clear();
    return;
  }
  std::string stopped;
  stopped.swap(interrupted_);
  if (!defaultClip_.empty() && SetTrigger(defaultClip_)) return;
  auto it = clips_.find(stopped);
  if (it != clips_.end() && it->second.apply) it->second.apply(node(), 0.f);
}

void Animator::Step(float dt) {
  if (playing_.empty()) return;
  auto it = clips_.find(playing_);
  if (it == clips_.end()) {
    playing_.clear();
    return;
  }
  const AnimationClip& clip = it->second;
  time_ += dt;
  // A clip whose duration is zero or less jumps to 1 and ends on its first step.
  float t = clip.duration <= 0 ? 1.f : std::min(1.f, time_ / clip.duration);
  if (clip.apply) clip.apply(node(), t);
  if (t < 1.f) return;
  // The name is copied and playing_ cleared before the handler runs, so a clip the handler
  // triggers is not wiped afterwards.
  std::string event = clip.endEvent;
  playing_.clear();
  if (event.empty()) return;
  auto h = handlers_.find(event);
  if (h != handlers_.end() && h->second) {
    auto handler = h->second;
    handler();
  }
}

}  // namespace marbleth
