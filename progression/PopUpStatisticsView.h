#pragma once

namespace marbleth {

class Node;

// The "statistics" look: one row per figure ("<figure>Row" with
// "<figure>Label" and "<figure>Amount" for totalQuestions, solved,
// unsolved, gameProgress, hintsUsed, fails, levelsCompleted) and the back
// button ("statisticsBackButton").
class PopUpStatisticsView {
 public:
  static constexpr const char* kTemplate = "statistics";
  static Node* Build(Node* parent);
};

}  // namespace marbleth
