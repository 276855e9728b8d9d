#pragma once
#include <string>

#include "platform/Math.h"
#include "presentation/EmojiTextType.h"

namespace marbleth {

class Node;

// A clue drawn into a cell: the emoji text of Utilities::FixEmojiText, with
// the node moved so that the box its margins leave is centred on `centre`
// (the node's anchored position without margins). The size table's margins
// widen the box to the right and lift its bottom; without this the clue
// would sit off-centre in a cell of our own layout.
class ClueText {
 public:
  static void Show(Node& node, const std::string& clue, EmojiTextType type, Vec2 centre);
};

}  // namespace marbleth
