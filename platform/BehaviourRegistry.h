#pragma once
#include <cstddef>
#include <vector>

namespace marbleth {

class Behaviour;
class Node;
class RoutineScheduler;

// Every behaviour of the tree, ordered by (execution order, creation), and
// the rules of their hooks: set-up and enable when a behaviour's node is
// active in the hierarchy, disable when it stops being, Start once before the
// first Update, the destroy hooks of a subtree.
//
// Two kinds of batch hold back set-up and enable until they end:
// - a build (Instantiate): behaviours made inside it are set up when the
//   outermost build ends, in execution order;
// - an activation (one SetActive): behaviours it wakes are set up and
//   enabled when it ends, in execution order, then in tree order. Disables
//   happen at once.
class BehaviourRegistry {
 public:
  explicit BehaviourRegistry(RoutineScheduler& routines) : routines_(routines) {}

  void Add(Behaviour* behaviour);
  // Brings the behaviour's live state in line with its node and flag.
  void RefreshLive(Behaviour* behaviour);
  // The node's behaviours leave the registry (their node is being freed).
  void Forget(Node* node);

  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool InBuild() const { return buildDepth_ > 0; }
  void BeginActivation() { ++activationDepth_; }
  void EndActivation();

  void RunStarts();
  void RunFixedUpdates(float step);
  void RunUpdates(float dt);
  void Pause(bool paused);
  void Quit();
  // Disable hooks of the subtree's live behaviours (parents first), then
  // destroy hooks (children first).
  void DestroyHooks(Node* node);
  // Drops the holes left by forgotten behaviours.
  void Compact();
  std::size_t Count() const { return behaviours_.size(); }

 private:
  void SetUp(Behaviour* b);
  void Enqueue(std::vector<Behaviour*>& list, Behaviour* b);
  static void Clear(std::vector<Behaviour*>& list, Behaviour* b);
  void WorkOff(std::vector<Behaviour*>& pending);
  static bool WaitsForDestroy(const Node* node);
  static bool Eligible(const Behaviour* b);

  RoutineScheduler& routines_;
  std::vector<Behaviour*> behaviours_;
  bool needsCompaction_ = false;
  int buildDepth_ = 0;
  int activationDepth_ = 0;
  std::vector<Behaviour*> pendingBuild_;
  std::vector<Behaviour*> pendingActivation_;
  std::vector<std::vector<Behaviour*>*> inProgress_;  // batches being worked off
};

}  // namespace marbleth
