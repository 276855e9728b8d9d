#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace marbleth {

class Behaviour;
class Node;

// A weak reference to a behaviour: Get() is null once it is destroyed (its
// destroy hook has run) or freed.
class BehaviourHandle {
 public:
  BehaviourHandle() = default;
  explicit BehaviourHandle(std::weak_ptr<Behaviour*> life) : life_(std::move(life)) {}
  Behaviour* Get() const;
  explicit operator bool() const { return Get() != nullptr; }

 private:
  std::weak_ptr<Behaviour*> life_;
};

// Base of every controller. The engine calls, in this order: Awake at
// creation, OnEnable whenever the node becomes active in the hierarchy (and
// the behaviour is enabled), Start once on the first frame it is enabled
// (before its first Update), FixedUpdate at every fixed step (50 a second)
// and Update every frame while enabled, OnDisable when it stops being active
// and enabled, OnDestroy when its node is destroyed.
// OnApplicationPause/OnApplicationQuit reach every enabled behaviour.
// When one SetActive wakes several behaviours, their Awake and OnEnable run
// in execution order, then in tree order, after the whole subtree has
// changed state.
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
  bool destroyed() const { return destroyed_; }
  BehaviourHandle Handle() const { return BehaviourHandle(life_); }

  // Lower numbers run their creation set-up, Start and Update first.
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate(float step) {}
  virtual void Update(float dt) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // Runs the routine at once up to its first wait; it then belongs to this
  // behaviour. Started from Awake (before the behaviour is enabled) it runs
  // right after OnEnable instead; started on a disabled behaviour it does
  // nothing and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  // For a behaviour of which one lives at a time, called first in its
  // Awake: when `instance` holds another one already, this one switches
  // off, destroys its node and false is returned; otherwise it becomes
  // `instance`.
  template <class T>
  bool ClaimInstance(T*& instance) {
    if (instance && instance != this) {
      StandDown();
      return false;
    }
    instance = static_cast<T*>(this);
    return true;
  }

 private:
  void StandDown();

  friend class BehaviourRegistry;
  friend class BehaviourHandle;
  friend class Node;
  friend class RoutineScheduler;
  Node* node_ = nullptr;
  std::shared_ptr<Behaviour*> life_ = std::make_shared<Behaviour*>(this);
  bool enabled_ = true;
  bool live_ = false;  // OnEnable called, OnDisable not yet
  bool awoken_ = false;
  bool inCreationStep_ = false;  // inside Awake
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
// nearest such behaviour at or above the pressed node; a press that becomes
// a drag there no longer clicks the button under it.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // A press that may become a drag.
  virtual void OnInitializePotentialDrag(PointerEvent& e) {}
  virtual void OnBeginDrag(PointerEvent& e) = 0;
  virtual void OnDrag(PointerEvent& e) = 0;
  virtual void OnEndDrag(PointerEvent& e) = 0;
};

// Implemented by behaviours that scroll by the mouse wheel and by keys. The
// wheel goes to the nearest such behaviour at or above the node under the
// pointer; the last one pressed or wheeled over has the focus and gets
// PageUp, PageDown, Home and End. Each returns whether it used the input.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  // deltaY in canvas units, positive to show what lies further down (or,
  // for a horizontal list, further right).
  virtual bool OnScroll(float deltaY) = 0;
  virtual bool OnScrollKey(const std::string& key) = 0;
};

}  // namespace marbleth
