#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace marbleth {

class Node;

// One cell of the question picker: the question's clue and, when it is
// solved, the done mark (a check mark over a green edge). The cell's node
// carries the button.
class CelebCell : public Behaviour {
 public:
  Node* emojiText = nullptr;
  Vec2 clueCentre;  // where the clue's box is centred (its anchored position)
  Node* doneImage = nullptr;
};

}  // namespace marbleth
