#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace marbleth {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
    case Ease::InBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutSine:
      return -(std::cos(3.14159265f * t) - 1) / 2;
  }
  return t;
}

bool Tween::Step(float dt) {
  if (killed_ || finished_) return false;
  if (bound_ && !target_.Get()) {
    killed_ = true;
    return false;
  }
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return true;
    dt = -delay_;
    delay_ = 0;
  }
  elapsed_ += dt;
  float t = duration_ <= 0 ? 1.f : std::min(1.f, elapsed_ / duration_);
  float v = from_ + (to_ - from_) * ApplyEase(ease_, t);
  if (onUpdate_) onUpdate_(v);
  if (killed_) return false;
  if (t >= 1.f) {
    finished_ = true;
    if (onComplete_) {
      auto done = onComplete_;
      done();
    }
    return false;
  }
  return true;
}

std::shared_ptr<Tween> Tween::Value(float from, float to, float duration) {
  auto t = std::make_shared<Tween>();
  t->from_ = from;
  t->to_ = to;
  t->duration_ = duration;
  Engine::Get().tweens().Add(t);
  return t;
}

std::shared_ptr<Tween> Tween::MovePath(Node* node, std::vector<Vec2> path, float duration) {
  if (path.empty()) path.push_back(node->anchoredPosition());
  path.insert(path.begin(), node->anchoredPosition());
  auto t = Value(0, 1, duration);
  t->target_ = node->Handle();
  t->bound_ = true;
  NodeHandle handle = node->Handle();
  auto points = std::make_shared<std::vector<Vec2>>(std::move(path));
  t->onUpdate_ = [handle, points](float v) {
    Node* n = handle.Get();
    if (!n) return;
    size_t segments = points->size() - 1;
    if (segments == 0) {
      n->SetAnchoredPosition(points->front());
      return;
    }
    float f = v * static_cast<float>(segments);
    size_t i = std::min(segments - 1, static_cast<size_t>(f));
    float local = f - static_cast<float>(i);
    Vec2 a = (*points)[i], b = (*points)[i + 1];
    n->SetAnchoredPosition(a + (b - a) * local);
  };
  return t;
}

std::shared_ptr<Tween> Tween::Move(Node* node, Vec2 to, float duration) {
  return MovePath(node, {to}, duration);
}

std::shared_ptr<Tween> Tween::Scale(Node* node, Vec3 to, float duration) {
  Vec3 from = node->localScale();
  auto t = Value(0, 1, duration);
  t->target_ = node->Handle();
  t->bound_ = true;
  NodeHandle handle = node->Handle();
  t->onUpdate_ = [handle, from, to](float v) {
    if (Node* n = handle.Get()) {
      n->SetLocalScale({from.x + (to.x - from.x) * v, from.y + (to.y - from.y) * v,
                        from.z + (to.z - from.z) * v});
    }
  };
  return t;
}

void Tween::KillAll(Node* node) {
  Engine::Get().tweens().KillAll(node);
}

void TweenManager::Step(float dt) {
  auto snapshot = tweens_;
  for (auto& t : snapshot) t->Step(dt);
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); }),
                tweens_.end());
}

void TweenManager::KillAll(Node* node) {
  for (auto& t : tweens_) {
    if (t->bound_ && t->target_.Get() == node) t->killed_ = true;
  }
}

}  // namespace marbleth
