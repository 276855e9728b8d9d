#pragma once
#include <cstdint>

#include "platform/Math.h"

namespace marbleth {

class Node;

// Computes rectangles from anchors and layout groups, top down.
//
// A child of a horizontal or vertical group is placed in sibling order at
// its preferred size, unless the group controls and expands that axis; a
// child whose anchors stretch along the group's axis (SetStretch) shares
// what the fixed-size children leave, and one stretched across the axis
// fills the group's inner size that way.
class LayoutEngine {
 public:
  // The whole tree below the root, which covers the canvas.
  static void Layout(Node* root, Vec2 canvasSize);
  // The node's own rectangle (from its parent's, which must be current) and
  // its subtree. A node placed by its parent's group is laid out with its
  // siblings.
  static void LayoutSubtree(Node* node);
  // The node's children and their subtrees, inside the node's current
  // rectangle.
  static void LayoutChildrenOf(Node* node) { LayOutChildren(node); }
  // Nodes laid out since the program started (for tests and benchmarks).
  static uint64_t LaidOutCount() { return laidOut_; }
  // Size a layout group would give its node (content plus padding), or the
  // node's own size when it has no fitting group.
  static Vec2 PreferredSize(Node* node);

 private:
  static void LayOutChildren(Node* node);
  static inline uint64_t laidOut_ = 0;
};

}  // namespace marbleth
