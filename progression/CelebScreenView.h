#pragma once

namespace marbleth {

class Node;

// The look of the question picker.
//
// "celebs" (the screen, root "celebPicker", with CelebScreen): the header
// "celebHeader" with the title "levelNum", the bar "levelProgressBar" with
// its fill "levelProgressFill" and the count "levelProgresText"; the grid
// viewport "celebGrid" with its content "celebGridContent" (three columns).
// "celebCell" (CelebCell, the button on its root): "emojiText" and the
// done mark "doneImage" with "doneCheck".
class CelebScreenView {
 public:
  static constexpr const char* kScreenTemplate = "celebs";
  static constexpr float kCellSize = 328;
  static constexpr float kSpacing = 24;
  static constexpr float kHeaderHeight = 260;

  static void RegisterTemplates();
  static Node* BuildScreen(Node* parent);
  static Node* BuildCell(Node* parent);
};

}  // namespace marbleth
