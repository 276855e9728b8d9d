#pragma once
#include <vector>

#include "platform/Node.h"

namespace marbleth {

// The nodes that have an animator, in the order their animators were made,
// so that a frame steps them without walking the tree.
class AnimatorRegistry {
 public:
  void Add(Node* node) { nodes_.push_back(node->Handle()); }
  // Steps the animators of active nodes that were there when the step began
  // (an end event may make new ones; they step from the next frame).
  void Step(float dt);
  void Clear() { nodes_.clear(); }

 private:
  std::vector<NodeHandle> nodes_;
};

}  // namespace marbleth
