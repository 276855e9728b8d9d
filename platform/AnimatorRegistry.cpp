/*
 * Advances the animators of the listed nodes through their handles. Entries whose node is gone are
 * dropped only after the loop, so the indices hold while clips run.
 */
#include "platform/AnimatorRegistry.h"

#include <algorithm>

namespace marbleth {

void AnimatorRegistry::Step(float dt) {
  const size_t count = nodes_.size();
  bool anyGone = false;
  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i].Get();
    if (!n) {
      anyGone = true;
    } else if (n->ActiveInHierarchy() && n->animator()) {
      n->animator()->Step(dt);
    }
  }
  if (!anyGone) return;
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [](const NodeHandle& h) { return !h; }),
               nodes_.end());
}

}  // namespace marbleth
