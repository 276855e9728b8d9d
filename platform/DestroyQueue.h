#pragma once
#include <vector>

#include "platform/Node.h"

namespace marbleth {

class BehaviourRegistry;
class ChangeTracker;
class TweenManager;

// Destroying a node waits for the end of the frame: Request() marks it, and
// Flush() (after the end-of-frame work) runs the subtree's disable and
// destroy hooks, kills its tweens, tells the renderer and frees it. Nodes
// requested while flushing go in the same flush.
class DestroyQueue {
 public:
  DestroyQueue(BehaviourRegistry& behaviours, TweenManager& tweens, ChangeTracker& changes)
      : behaviours_(behaviours), tweens_(tweens), changes_(changes) {}

  // Ignored for null, a node already requested, and the engine's roots
  // (`roots` lists them).
  void Request(Node* node, const std::vector<Node*>& roots);
  void Flush();
  // At once (scene loads replace the old scene this way).
  void DestroyNow(Node* node);
  void Clear() { pending_.clear(); }

 private:
  BehaviourRegistry& behaviours_;
  TweenManager& tweens_;
  ChangeTracker& changes_;
  std::vector<NodeHandle> pending_;  // weak: a scene load may free them first
};

}  // namespace marbleth
