#pragma once

namespace marbleth {

class Node;

// The "reset_game" look: "resetDescription", "resetButton" (danger colour,
// with "resetButtonText") and "noButton" (with "noButtonText"). Tapping the
// dimmed background closes it.
class PopUpResetGameView {
 public:
  static constexpr const char* kTemplate = "reset_game";
  static Node* Build(Node* parent);
};

}  // namespace marbleth
