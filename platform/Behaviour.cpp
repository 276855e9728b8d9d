/*
 * Passes a behaviour's state changes and routines on to the engine's registry and scheduler, and
 * lets handles notice its end through life_, a shared cell that holds its address.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"

namespace marbleth {

Behaviour* BehaviourHandle::Get() const {
  // The lock fails once the cell is gone; a cell that someone still holds reads null after the
  // destructor.
  auto p = life_.lock();
  if (!p || !*p || (*p)->destroyed_) return nullptr;
  return *p;
}

Behaviour::~Behaviour() {
  *life_ = nullptr;
}

void Behaviour::StandDown() {
  SetEnabled(false);
  Engine::Get().Destroy(node());
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Engine::Get().behaviours().RefreshLive(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Get().routines().Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  Engine::Get().routines().StopAll(this);
}

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->finished;
}

void RoutineHandle::Stop() {
  auto s = state_.lock();
  // Marks the whole chain of child routines finished, not only the outer one.
  while (s) {
    s->finished = true;
    s = s->child;
  }
}

}  // namespace marbleth
