#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FrameTime.h"
#include "platform/Routine.h"

namespace marbleth {

class Behaviour;
class DeferredWork;

// One started routine (or a routine awaited by another one).
struct RoutineState {
  Routine routine;
  Behaviour* owner = nullptr;  // null: owned by the engine
  std::weak_ptr<RoutineState> parent;
  std::shared_ptr<RoutineState> child;
  double remaining = 0;
  uint64_t waitFrame = 0;  // frame in which the current wait began
  bool finished = false;
  // Started in its owner's creation step: runs once the owner is live.
  bool waitsForOwner = false;
};

// Runs routines: each runs at once up to its first wait, then resumes when
// its wait is over (game seconds, the next frame, the end of the frame, a
// condition). A routine owned by a behaviour stops for good when the owner
// is disabled or destroyed; one started in the owner's creation step (before
// it is enabled) waits and runs right after the owner's enable hook.
class RoutineScheduler {
 public:
  RoutineScheduler(const FrameTime& time, DeferredWork& work) : time_(time), work_(work) {}

  // Empty handle (nothing runs) for an invalid routine, a destroyed owner,
  // or an owner that is neither live nor in its creation step.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void StopAll(Behaviour* owner);
  // The owner went live: its routines from the creation step start.
  void OnOwnerLive(Behaviour* owner);
  // Resumes every routine whose wait (begun in an earlier frame) is over.
  void Step();
  size_t Count() const { return routines_.size(); }
  // Ends every routine without resuming it (engine teardown).
  void Clear();

 private:
  bool Resume(const std::shared_ptr<RoutineState>& state);
  void ScheduleAfterSuspend(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  bool WaitIsOver(RoutineState& state);

  const FrameTime& time_;
  DeferredWork& work_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace marbleth
