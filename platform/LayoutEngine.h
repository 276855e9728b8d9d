#pragma once
#include "platform/Math.h"

namespace marbleth {

class Node;

// Computes every node's rectangle from anchors and layout groups, top down.
class LayoutEngine {
 public:
  static void Layout(Node* root, Vec2 canvasSize);
  // Size a layout group would give its node (content plus padding), or the
  // node's own size when it has no fitting group.
  static Vec2 PreferredSize(Node* node);

 private:
  static void LayOutChildren(Node* node);
};

}  // namespace marbleth
