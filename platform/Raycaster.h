#pragma once
#include "platform/Math.h"

namespace marbleth {

class Button;
class Node;

// Finds what a tap hits: the topmost active raycast target under the point.
//
// Stacking: siblings in sibling order (later above earlier), each subtree
// above its parent; then the sorting order decides over everything: a node
// with its own sorting order carries it to its subtree, other nodes have
// their parent's (0 at the root), and a higher order lies above a lower
// one (so an order below 0 lies under unsorted nodes). Equal orders fall
// back to tree order.
//
// An image with raycastTarget off is transparent, a canvas group with
// blocksRaycasts off makes its subtree transparent, a mask hides the parts
// of its children outside it. A button without an image takes taps on its
// rectangle. Local scale shrinks or grows a node's hit area around its pivot
// (with its subtree); a node scaled to 0 on either axis, and its subtree,
// take no taps. Rotation is not taken into account.
class Raycaster {
 public:
  static Node* Raycast(Node* root, Vec2 canvasPoint);
  // The nearest button at or above the hit node. `blocked` is set when that
  // button is not interactable (itself or through a canvas group).
  static Button* ButtonAt(Node* root, Vec2 canvasPoint, bool* blocked);
  // The button of the node or of its nearest ancestor that has one.
  static Button* NearestButton(Node* node);
  static bool IsInteractable(Node* buttonNode);
  // Where a point of the node's layout rectangle is drawn (and hit) once the
  // local scales of the node and its ancestors are applied around their
  // pivots.
  static Vec2 DrawnPoint(Node* node, Vec2 layoutPoint);
};

}  // namespace marbleth
