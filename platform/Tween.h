#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"

namespace marbleth {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack, OutCubic, InOutSine };

float ApplyEase(Ease ease, float t);

// A value animation on frame time. Made by the factory functions below,
// stepped by the engine; Kill() stops it without calling OnComplete. A tween
// bound to a node dies with the node.
class Tween {
 public:
  using Update = std::function<void(float value)>;

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& OnUpdate(Update fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  void Kill() { killed_ = true; }
  bool IsActive() const { return !killed_ && !finished_; }

  // Advances; returns false once the tween is over.
  bool Step(float dt);

  // Value from `from` to `to` over `duration`, calling OnUpdate each step.
  static std::shared_ptr<Tween> Value(float from, float to, float duration);
  // Moves the node's anchored position along the points (straight segments
  // of equal time).
  static std::shared_ptr<Tween> MovePath(Node* node, std::vector<Vec2> path, float duration);
  static std::shared_ptr<Tween> Move(Node* node, Vec2 to, float duration);
  static std::shared_ptr<Tween> Scale(Node* node, Vec3 to, float duration);
  // Kills every tween bound to the node.
  static void KillAll(Node* node);

 private:
  float from_ = 0, to_ = 1, duration_ = 0, elapsed_ = 0, delay_ = 0;
  Ease ease_ = Ease::Linear;
  Update onUpdate_;
  std::function<void()> onComplete_;
  NodeHandle target_;
  bool bound_ = false;
  bool killed_ = false;
  bool finished_ = false;
  friend class TweenManager;
};

class TweenManager {
 public:
  void Add(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }
  void Step(float dt);
  void KillAll(Node* node);
  size_t Count() const { return tweens_.size(); }
  void Clear() { tweens_.clear(); }

 private:
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace marbleth
