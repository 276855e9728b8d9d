#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace marbleth {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack, OutCubic, InOutSine };
enum class LoopType {
  Restart,  // every play runs from the start to the end
  Yoyo,     // every second play runs back from the end to the start
};

float ApplyEase(Ease ease, float t);

// A value animation on frame time. Made by the factory functions below,
// stepped by the engine; Kill() stops it without calling OnComplete.
//
// A tween bound to an owner (BindTo, a node or a behaviour) dies with it,
// without calling back: nothing it captured is touched after the owner is
// destroyed. The node tweens (MovePath, Move, MoveTo, Scale) are bound to the
// node they move.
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
  // Plays `count` times in all (-1: until killed); OnComplete follows the
  // last play. A count below 1 other than -1 plays once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& BindTo(Node* owner);
  Tween& BindTo(const Behaviour* owner);
  void Kill() { killed_ = true; }
  bool IsActive() const { return !killed_ && !finished_; }
  // Plays completed so far.
  int completedLoops() const { return loop_; }

  // Advances; returns false once the tween is over.
  bool Step(float dt);

  // Value from `from` to `to` over `duration`, calling OnUpdate each step.
  static std::shared_ptr<Tween> Value(float from, float to, float duration);
  // Moves the node's anchored position along the points (straight segments
  // of equal time).
  static std::shared_ptr<Tween> MovePath(Node* node, std::vector<Vec2> path, float duration);
  static std::shared_ptr<Tween> Move(Node* node, Vec2 to, float duration);
  // Moves the node, across parents, so that its centre ends on the target's
  // centre (canvas space; the target is read every step, so a moving target
  // is followed, and a destroyed one leaves its last place as the goal).
  // `bend` curves the path: it is added to the straight path's midpoint to
  // make the control point of a quadratic curve.
  static std::shared_ptr<Tween> MoveTo(Node* node, Node* target, float duration, Vec2 bend = {});
  // The same towards a fixed canvas point (bottom-left origin).
  static std::shared_ptr<Tween> MoveToPoint(Node* node, Vec2 canvasPoint, float duration,
                                            Vec2 bend = {});
  static std::shared_ptr<Tween> Scale(Node* node, Vec3 to, float duration);
  // Kills every tween bound to the node.
  static void KillAll(Node* node);

 private:
  bool OwnerGone() const;
  float Progress() const;

  float from_ = 0, to_ = 1, duration_ = 0, elapsed_ = 0, delay_ = 0;
  Ease ease_ = Ease::Linear;
  Update onUpdate_;
  std::function<void()> onComplete_;
  NodeHandle ownerNode_;
  BehaviourHandle ownerBehaviour_;
  bool boundToNode_ = false;
  bool boundToBehaviour_ = false;
  int loops_ = 1;
  int loop_ = 0;
  LoopType loopType_ = LoopType::Restart;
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
