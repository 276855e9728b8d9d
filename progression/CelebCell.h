#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// One cell of the question picker: the question's clue and, when it is
// solved, the done mark (a check mark over a green edge). The cell's node
// carries the button.
class CelebCell : public Behaviour {
 public:
  Node* emojiText = nullptr;
  Node* doneImage = nullptr;
};

}  // namespace marbleth
