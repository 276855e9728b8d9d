#include "platform/Behaviour.h"

#include "platform/Engine.h"

namespace marbleth {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Engine::Get().RefreshBehaviourLive(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  Engine::Get().StopRoutines(this);
}

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->finished;
}

void RoutineHandle::Stop() {
  auto s = state_.lock();
  while (s) {
    s->finished = true;
    s = s->child;
  }
}

}  // namespace marbleth
