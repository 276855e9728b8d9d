/*
 * Animates floats over frame time and builds node movement and scaling on top of that. Value()
 * creates a tween and hands it to the engine's TweenManager, whose Step() advances it; the eased
 * value then reaches the update callback. The node factories run a 0 to 1 value and turn it into a
 * position or scale in that callback. They hold nodes through handles, which are looked up again
 * at each step. Ended tweens leave the manager's list after the pass in which they became
 * inactive.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace marbleth {

float ApplyEase(Ease ease, float t) {
  // Only the input is limited. OutBack goes above 1 on the way (about 1.088 at t = 0.5) and InBack
  // below 0, so callbacks must cope with values outside the range.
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

Tween& Tween::SetLoops(int count, LoopType type) {
  loops_ = count == -1 ? -1 : std::max(1, count);
  loopType_ = type;
  return *this;
}

Tween& Tween::BindTo(Node* owner) {
  ownerNode_ = owner ? owner->Handle() : NodeHandle();
  // The flag tells a tween that never had an owner from one whose owner is gone; the handle alone
  // could not.
  boundToNode_ = true;
  return *this;
}

Tween& Tween::BindTo(const Behaviour* owner) {
  ownerBehaviour_ = owner ? owner->Handle() : BehaviourHandle();
  boundToBehaviour_ = true;
  return *this;
}

bool Tween::OwnerGone() const {
  return (boundToNode_ && !ownerNode_.Get()) || (boundToBehaviour_ && !ownerBehaviour_.Get());
}

// Where the current play stands, 0 to 1, after the loop type.
float Tween::Progress() const {
  float t = duration_ <= 0 ? 1.f : std::min(1.f, elapsed_ / duration_);
  // Mirrored before easing, so the way back retraces the same curve in reverse.
  if (loopType_ == LoopType::Yoyo && loop_ % 2 == 1) t = 1 - t;
  return t;
}

bool Tween::Step(float dt) {
  if (killed_ || finished_) return false;
  if (OwnerGone()) {
    killed_ = true;
    return false;
  }
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return true;
    // Time left over from the delay goes into the play: a delay of 0.1 and a step of 0.25 start it
    // at 0.15. The delay is spent once, not before each loop.
    dt = -delay_;
    delay_ = 0;
  }
  elapsed_ += dt;
  // Whole plays this step went past (a tween of no length plays once).
  bool endless = loops_ < 0 && duration_ > 0;
  // With a duration of 1 and 3 plays, 2.5 seconds leave `loop_` at 2 and `elapsed_` at 0.5. The
  // final play is not subtracted, so the test for `last` can see it end. Without the duration
  // check, an endless tween of no length would never leave this loop.
  while (duration_ > 0 && elapsed_ >= duration_ && (endless || loop_ + 1 < loops_)) {
    elapsed_ -= duration_;
    ++loop_;
  }
  bool last = !endless && (duration_ <= 0 || elapsed_ >= duration_);
  // The last step lands exactly on an end, however far the frame overshot. A Yoyo of two plays
  // ends with `loop_` at 1, so back at `from_`.
  float t = last ? (loopType_ == LoopType::Yoyo && loop_ % 2 == 1 ? 0.f : 1.f) : Progress();
  float v = from_ + (to_ - from_) * ApplyEase(ease_, t);
  if (onUpdate_) onUpdate_(v);
  // The update callback may have killed the tween or destroyed its owner; completion must not be
  // reported then.
  if (killed_ || OwnerGone()) return false;
  if (!last) return true;
  ++loop_;
  finished_ = true;
  if (onComplete_) {
    // Runs from a copy, since the callback may set a new OnComplete() and so replace the function
    // being executed.
    auto done = onComplete_;
    done();
  }
  return false;
}

std::shared_ptr<Tween> Tween::Value(float from, float to, float duration) {
  auto t = std::make_shared<Tween>();
  t->from_ = from;
  t->to_ = to;
  t->duration_ = duration;
  // The manager shares ownership, so the tween keeps running if the caller drops the returned
  // pointer.
  Engine::Get().tweens().Add(t);
  return t;
}

std::shared_ptr<Tween> Tween::MovePath(Node* node, std::vector<Vec2> path, float duration) {
  // An empty path becomes two equal points once the start is inserted, so the node stays put for
  // the whole duration.
  if (path.empty()) path.push_back(node->anchoredPosition());
  path.insert(path.begin(), node->anchoredPosition());
  auto t = Value(0, 1, duration);
  t->BindTo(node);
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
    // At v = 1 the product equals the segment count, one past the last index; the limit keeps it
    // on the last segment with `local` at 1. For two segments, v = 0.75 gives segment 1 at 0.5.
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

namespace {

// The anchored position that puts the node's centre on the canvas point.
Vec2 AnchoredPositionFor(Node* node, Vec2 canvasPoint) {
  Node* parent = node->Parent();
  Rect p = parent ? parent->WorldRect() : Rect{};
  Vec2 aMin{p.x + p.width * node->anchorMin().x, p.y + p.height * node->anchorMin().y};
  Vec2 aMax{p.x + p.width * node->anchorMax().x, p.y + p.height * node->anchorMax().y};
  Vec2 anchorPivot{aMin.x + (aMax.x - aMin.x) * node->pivot().x,
                   aMin.y + (aMax.y - aMin.y) * node->pivot().y};
  Rect own = node->WorldRect();
  Vec2 centreFromPivot{own.width * (0.5f - node->pivot().x), own.height * (0.5f - node->pivot().y)};
  return canvasPoint - centreFromPivot - anchorPivot;
}

Vec2 QuadraticPoint(Vec2 a, Vec2 control, Vec2 b, float t) {
  float u = 1 - t;
  return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

std::shared_ptr<Tween> FlyTo(Node* node, std::function<Vec2()> goal, float duration, Vec2 bend) {
  auto t = Tween::Value(0, 1, duration);
  t->BindTo(node);
  NodeHandle handle = node->Handle();
  Vec2 start = node->WorldRect().Center();
  t->OnUpdate([handle, goal = std::move(goal), start, bend](float v) {
    Node* n = handle.Get();
    if (!n) return;
    Vec2 end = goal();
    // The curve passes at half the bend, not through the control point: a bend of (0, 100) lifts
    // the middle by 50.
    Vec2 control = (start + end) * 0.5f + bend;
    // Converted anew each step, so the path stays right in canvas space if the parent moves or
    // changes.
    n->SetAnchoredPosition(AnchoredPositionFor(n, QuadraticPoint(start, control, end, v)));
  });
  return t;
}

}  // namespace

std::shared_ptr<Tween> Tween::MoveTo(Node* node, Node* target, float duration, Vec2 bend) {
  NodeHandle goal = target ? target->Handle() : NodeHandle();
  // Shared so that the goal function can update it, and filled now so that a target destroyed
  // before the first step still leaves a goal.
  auto last = std::make_shared<Vec2>(target ? target->WorldRect().Center() : Vec2{});
  return FlyTo(
      node,
      [goal, last] {
        if (Node* g = goal.Get()) *last = g->WorldRect().Center();
        return *last;
      },
      duration, bend);
}

std::shared_ptr<Tween> Tween::MoveToPoint(Node* node, Vec2 canvasPoint, float duration, Vec2 bend) {
  return FlyTo(
      node, [canvasPoint] { return canvasPoint; }, duration, bend);
}

std::shared_ptr<Tween> Tween::Scale(Node* node, Vec3 to, float duration) {
  Vec3 from = node->localScale();
  auto t = Value(0, 1, duration);
  t->BindTo(node);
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
  // Callbacks may add tweens or clear the list, which would break a loop over `tweens_` itself. A
  // tween added during the pass is first stepped in the next one.
  auto snapshot = tweens_;
  for (auto& t : snapshot) t->Step(dt);
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); }),
                tweens_.end());
}

void TweenManager::KillAll(Node* node) {
  for (auto& t : tweens_) {
    // Only marks the tween; the list keeps its size until Step() cleans up, so a callback may call
    // this during a pass.
    if (t->boundToNode_ && t->ownerNode_.Get() == node) t->killed_ = true;
  }
}

}  // namespace marbleth
