#pragma once
#include "platform/Math.h"
#include "platform/Routine.h"

namespace marbleth {

class Node;

// Base of every controller. The engine calls, in this order: Awake at
// creation, OnEnable whenever the node becomes active in the hierarchy (and
// the behaviour is enabled), Start once on the first frame it is enabled
// (before its first Update), Update every frame while enabled, OnDisable when
// it stops being active and enabled, OnDestroy when its node is destroyed.
// OnApplicationPause/OnApplicationQuit reach every enabled behaviour.
// Routines started here stop when the behaviour is disabled or destroyed.
class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  // Lower numbers run their creation set-up, Start and Update first.
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update(float dt) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // Runs the routine at once up to its first wait; it then belongs to this
  // behaviour. Starting on a disabled behaviour does nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class Engine;
  friend class Node;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;  // OnEnable called, OnDisable not yet
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

// Pointer data in canvas units (bottom-left origin).
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // movement since the previous pointer event
  int pointerId = 0;
  bool used = false;
};

// Implemented by behaviours that take drags (scroll views). Drags go to the
// nearest such behaviour at or above the pressed node.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // A press that may become a drag.
  virtual void OnInitializePotentialDrag(PointerEvent& e) {}
  virtual void OnBeginDrag(PointerEvent& e) = 0;
  virtual void OnDrag(PointerEvent& e) = 0;
  virtual void OnEndDrag(PointerEvent& e) = 0;
};

}  // namespace marbleth
