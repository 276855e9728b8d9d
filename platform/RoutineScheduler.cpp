/*
 * Runs coroutines piece by piece over the game's frames. Resume takes a routine to its next wait,
 * and ScheduleAfterSuspend sets up how that wait ends: by polling in Step, by a callback at the
 * end of the frame, or by Finish of a child, which resumes its parent. StopAll only marks routines
 * as finished, so a routine may stop itself while running; Step drops the marked ones at its end.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "platform/Behaviour.h"
#include "platform/DeferredWork.h"

namespace marbleth {

namespace {
// Subtracting frame times leaves rounding: ten steps of 0.1 taken from 1.0 in doubles end near
// 1.4e-16, which would cost one more frame.
constexpr double kWaitEpsilon = 1e-6;

void Report(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "routine failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "routine failed\n";
  }
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  bool waits = false;
  if (owner) {
    if (owner->destroyed_) return {};
    // During the creation step the routine is kept for OnOwnerLive; at other times an owner that
    // is not live gets an empty handle.
    if (!owner->live_) {
      if (!owner->inCreationStep_) return {};
      waits = true;
    }
  }
  auto state = std::make_shared<RoutineState>();
  state->routine = std::move(routine);
  state->owner = owner;
  state->waitsForOwner = waits;
  routines_.push_back(state);
  RoutineHandle handle{std::weak_ptr<RoutineState>(state)};
  if (!waits) Resume(state);
  return handle;
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  if (!owner) return;
  for (auto& r : routines_) {
    if (r->owner == owner) r->finished = true;
  }
}

void RoutineScheduler::OnOwnerLive(Behaviour* owner) {
  // Collected first, because a resumed routine can start others, and adding to routines_ would
  // break a loop over it.
  std::vector<std::shared_ptr<RoutineState>> waiting;
  for (auto& r : routines_) {
    if (r->owner == owner && r->waitsForOwner && !r->finished) waiting.push_back(r);
  }
  for (auto& r : waiting) {
    r->waitsForOwner = false;
    if (owner->live_) Resume(r);
  }
}

bool RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return true;
  auto h = state->routine.handle();
  h.resume();
  auto& promise = h.promise();
  if (promise.error) {
    Report(promise.error);
    promise.error = nullptr;
    // After a failure the parent goes on as if the child had ended normally.
    Finish(state);
    return true;
  }
  if (h.done()) {
    Finish(state);
    return true;
  }
  if (state->finished) return true;  // stopped from inside
  ScheduleAfterSuspend(state);
  return false;
}

void RoutineScheduler::ScheduleAfterSuspend(const std::shared_ptr<RoutineState>& state) {
  auto& promise = state->routine.handle().promise();
  state->waitFrame = time_.frame;
  switch (promise.wait) {
    case RoutineWait::Seconds:
      state->remaining = promise.seconds;
      break;
    case RoutineWait::EndOfFrame: {
      std::weak_ptr<RoutineState> weak = state;
      work_.RunAtEndOfFrame([this, weak] {
        auto s = weak.lock();
        if (s && !s->finished) Resume(s);
      });
      break;
    }
    case RoutineWait::Child: {
      auto child = std::make_shared<RoutineState>();
      child->routine = std::move(*promise.child);
      promise.child.reset();
      child->owner = state->owner;
      child->parent = state;
      // Must be set before Resume: a child that ends without waiting reaches Finish inside that
      // call, and Finish resumes the parent only if its child matches.
      state->child = child;
      routines_.push_back(child);
      Resume(child);
      break;
    }
    default:
      break;
  }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  state->finished = true;
  auto parent = state->parent.lock();
  if (parent && !parent->finished && parent->child == state) {
    parent->child.reset();
    Resume(parent);
  }
}

bool RoutineScheduler::WaitIsOver(RoutineState& s) {
  auto& promise = s.routine.handle().promise();
  switch (promise.wait) {
    case RoutineWait::NextFrame:
      return true;
    case RoutineWait::Seconds:
      s.remaining -= time_.deltaTime;
      return s.remaining <= kWaitEpsilon;
    case RoutineWait::Until:
      return !promise.until || promise.until();
    default:
      // EndOfFrame and Child waits are not polled; the end-of-frame callback or Finish ends them.
      return false;
  }
}

void RoutineScheduler::Step() {
  std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
  for (auto& s : snapshot) {
    // A wait begun in frame 7 has waitFrame 7, so it is skipped in frame 7 and first looked at in
    // frame 8, whose deltaTime is the first to count.
    if (s->finished || s->waitsForOwner || s->waitFrame >= time_.frame) continue;
    if (WaitIsOver(*s)) Resume(s);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(),
                     [](const std::shared_ptr<RoutineState>& s) { return s->finished; }),
      routines_.end());
}

void RoutineScheduler::Clear() {
  // A Step under way may still hold these in its snapshot, and the mark makes it skip them.
  for (auto& r : routines_) r->finished = true;
  routines_.clear();
}

}  // namespace marbleth
