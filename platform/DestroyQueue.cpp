/*
 * Collects nodes as weak handles and frees them later, once their hooks have run and their tweens
 * are gone.
 */
#include "platform/DestroyQueue.h"

#include <algorithm>

#include "platform/BehaviourRegistry.h"
#include "platform/ChangeTracker.h"
#include "platform/Tween.h"

namespace marbleth {

void DestroyQueue::Request(Node* node, const std::vector<Node*>& roots) {
  if (!node || node->destroyRequested_) return;
  if (std::find(roots.begin(), roots.end(), node) != roots.end()) return;
  node->destroyRequested_ = true;
  pending_.push_back(node->Handle());
}

void DestroyQueue::Flush() {
  while (!pending_.empty()) {
    std::vector<NodeHandle> handles;
    handles.swap(pending_);
    for (auto& h : handles) {
      // Null when an ancestor destroyed earlier in this pass already took the node with it.
      if (Node* n = h.Get()) DestroyNow(n);
    }
  }
}

void DestroyQueue::DestroyNow(Node* node) {
  // Set here too for direct calls, so a hook that requests this node again is ignored.
  node->destroyRequested_ = true;
  behaviours_.DestroyHooks(node);
  tweens_.KillAll(node);
  changes_.OnNodeDeleted(node);
  Node* parent = node->parent_;
  if (!parent) return;
  auto owned = parent->DetachChild(node);
  owned.reset();
}

}  // namespace marbleth
