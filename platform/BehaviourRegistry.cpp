/*
 * Keeps the behaviours sorted and decides when their hooks run. RefreshLive is the centre: adding,
 * enabling and the end of a batch all lead there, and it compares what a behaviour's state should
 * be with live_ and calls the hook for the difference. While a build or an activation is open,
 * work goes to a pending list that WorkOff later feeds back through RefreshLive. Hooks can
 * re-enter the registry, so flags are set before the hooks they describe, and Forget clears a
 * behaviour from each list kept here before its node is freed.
 */
#include "platform/BehaviourRegistry.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "platform/RoutineScheduler.h"

namespace marbleth {

namespace {
bool ByExecutionOrder(Behaviour* a, Behaviour* b) {
  return a->ExecutionOrder() < b->ExecutionOrder();
}
}  // namespace

bool BehaviourRegistry::WaitsForDestroy(const Node* node) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n->IsDestroyRequested()) return true;
  }
  return false;
}

bool BehaviourRegistry::Eligible(const Behaviour* b) {
  return b->node_ && b->node_->ActiveInHierarchy();
}

void BehaviourRegistry::Add(Behaviour* b) {
  // The ordered insert below needs a list without holes.
  Compact();
  int order = b->ExecutionOrder();
  // upper_bound places b behind its equals, which keeps creation order: with orders 0, 0, 5 a new
  // 0 goes to index 2.
  auto pos = std::upper_bound(
      behaviours_.begin(), behaviours_.end(), b,
      [order](Behaviour*, Behaviour* element) { return order < element->ExecutionOrder(); });
  behaviours_.insert(pos, b);
  if (InBuild()) {
    pendingBuild_.push_back(b);
  } else {
    RefreshLive(b);
  }
}

void BehaviourRegistry::Clear(std::vector<Behaviour*>& list, Behaviour* b) {
  std::replace(list.begin(), list.end(), b, static_cast<Behaviour*>(nullptr));
}

void BehaviourRegistry::Enqueue(std::vector<Behaviour*>& list, Behaviour* b) {
  if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
}

void BehaviourRegistry::SetUp(Behaviour* b) {
  // Set before the hook, so that a RefreshLive caused by Awake itself does not set the behaviour
  // up a second time.
  b->awoken_ = true;
  b->inCreationStep_ = true;
  b->Awake();
  b->inCreationStep_ = false;
}

void BehaviourRegistry::RefreshLive(Behaviour* b) {
  if (!b || b->destroyed_) return;
  bool eligible = Eligible(b);
  if (eligible && !b->awoken_ && InBuild()) return;  // set up when the build ends
  bool wouldGoLive = eligible && b->enabled_ && !b->live_;
  // Only set-up and enable wait for the batch; a change to not live falls through and is handled
  // now. A disabled behaviour on an active node is queued too, because its Awake does not depend
  // on the enabled flag.
  if (activationDepth_ > 0 && (wouldGoLive || (eligible && !b->awoken_))) {
    Enqueue(pendingActivation_, b);
    return;
  }
  if (eligible && !b->awoken_) {
    SetUp(b);
    if (b->destroyed_) return;
    // Awake may have switched the node off, so the earlier answer is no longer good.
    eligible = Eligible(b);
  }
  // A destroy request on the node or on an ancestor counts as not live, so such a behaviour gets
  // no OnEnable.
  bool live = eligible && b->enabled_ && b->awoken_ && !WaitsForDestroy(b->node_);
  if (live == b->live_) return;
  b->live_ = live;
  if (live) {
    b->OnEnable();
    routines_.OnOwnerLive(b);
  } else {
    routines_.StopAll(b);
    b->OnDisable();
  }
}

void BehaviourRegistry::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Swapping leaves the member list empty, so a build started by a hook collects its own entries
  // and does not disturb this batch.
  std::vector<Behaviour*> pending;
  pending.swap(pendingBuild_);
  WorkOff(pending);
}

void BehaviourRegistry::EndActivation() {
  if (--activationDepth_ > 0) return;
  std::vector<Behaviour*> pending;
  pending.swap(pendingActivation_);
  WorkOff(pending);
}

// Entries were queued in tree order (an activation walks its subtree depth
// first, a build makes nodes parents first); the stable sort keeps that
// order among equal execution orders. Hooks may start new batches, which are
// worked off when they end, and may free nodes: Forget() then clears their
// entries here.
void BehaviourRegistry::WorkOff(std::vector<Behaviour*>& pending) {
  std::stable_sort(pending.begin(), pending.end(), ByExecutionOrder);
  inProgress_.push_back(&pending);
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending[i]) RefreshLive(pending[i]);
  }
  inProgress_.pop_back();
}

void BehaviourRegistry::Forget(Node* node) {
  for (auto& owned : node->behaviours_) {
    Behaviour* b = owned.get();
    routines_.StopAll(b);
    for (auto& entry : behaviours_) {
      if (entry == b) {
        entry = nullptr;
        needsCompaction_ = true;
      }
    }
    Clear(pendingBuild_, b);
    Clear(pendingActivation_, b);
    // These batches are locals of running WorkOff calls. Entries are nulled and not erased,
    // because those loops hold an index into them.
    for (auto* list : inProgress_) Clear(*list, b);
  }
}

void BehaviourRegistry::Compact() {
  if (!needsCompaction_) return;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                    behaviours_.end());
  needsCompaction_ = false;
}

void BehaviourRegistry::RunStarts() {
  // The loop walks a copy, as Start may add behaviours and so shift the list; those wait for the
  // next call.
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    // A behaviour whose node is about to go never starts.
    if (b && b->live_ && !b->started_ && !b->destroyed_ && !WaitsForDestroy(b->node_)) {
      b->started_ = true;
      b->Start();
    }
  }
}

void BehaviourRegistry::RunFixedUpdates(float step) {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_ && b->started_ && !b->destroyed_) b->FixedUpdate(step);
  }
}

void BehaviourRegistry::RunUpdates(float dt) {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_ && b->started_ && !b->destroyed_) b->Update(dt);
  }
}

void BehaviourRegistry::Pause(bool paused) {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_) b->OnApplicationPause(paused);
  }
}

void BehaviourRegistry::Quit() {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_) b->OnApplicationQuit();
  }
}

// The recursion finishes one child before the next. For a parent P with children A and B the hooks
// run: disable P, disable A, destroy A, disable B, destroy B, destroy P.
void BehaviourRegistry::DestroyHooks(Node* node) {
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    if (b->live_) {
      b->live_ = false;
      routines_.StopAll(b);
      b->OnDisable();
    }
  }
  for (size_t i = 0; i < node->children_.size(); ++i) DestroyHooks(node->children_[i].get());
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    if (!b->destroyed_) {
      // Set before the hook: from here handles return null and RefreshLive ignores the behaviour,
      // so OnDestroy cannot bring it back to life.
      b->destroyed_ = true;
      routines_.StopAll(b);
      // A behaviour that was never set up has nothing to undo and gets no OnDestroy.
      if (b->awoken_) b->OnDestroy();
    }
  }
}

}  // namespace marbleth
