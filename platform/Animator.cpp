#include "platform/Animator.h"

#include <algorithm>

namespace marbleth {

bool Animator::SetTrigger(const std::string& trigger) {
  auto it = clips_.find(trigger);
  if (it == clips_.end()) return false;
  playing_ = trigger;
  time_ = 0;
  if (it->second.apply) it->second.apply(node(), 0.f);
  return true;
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
  float t = clip.duration <= 0 ? 1.f : std::min(1.f, time_ / clip.duration);
  if (clip.apply) clip.apply(node(), t);
  if (t < 1.f) return;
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
