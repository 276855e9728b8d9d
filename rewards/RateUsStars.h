#pragma once

namespace marbleth {

class Node;

// The row of five rating stars shared by the pop-up and the strips: the
// row's five children in order, each a button whose first child is its
// fill.
class RateUsStars {
 public:
  static constexpr int kStars = 5;

  // Star n (1..5) of the row, or null.
  static Node* Star(Node* row, int n);
  // Stars 1..n fully opaque, the rest fully transparent.
  static void Fill(Node* row, int n);
  // For a device whose system language (not the game's) is Arabic or
  // Hebrew, stars 1 and 5 and stars 2 and 4 swap places. True when mirrored.
  static bool MirrorForSystemLanguage(Node* row);
  static bool SystemLanguageIsRightToLeft();
};

}  // namespace marbleth
