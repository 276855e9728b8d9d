#pragma once
#include "platform/Math.h"

namespace marbleth {

class Button;
class Node;

// Finds what a tap hits: the topmost active raycast target under the point.
// Later siblings lie above earlier ones, a node with its own sorting order
// above the rest; an image with raycastTarget off is transparent, a canvas
// group with blocksRaycasts off makes its subtree transparent, a mask hides
// the parts of its children outside it. A button without an image takes
// taps on its rectangle.
class Raycaster {
 public:
  static Node* Raycast(Node* root, Vec2 canvasPoint);
  // The nearest button at or above the hit node. `blocked` is set when that
  // button is not interactable (itself or through a canvas group).
  static Button* ButtonAt(Node* root, Vec2 canvasPoint, bool* blocked);
  // The button of the node or of its nearest ancestor that has one.
  static Button* NearestButton(Node* node);
  static bool IsInteractable(Node* buttonNode);
};

}  // namespace marbleth
