#pragma once
#include <string>

#include "progression/PopUp.h"

namespace marbleth {

class Node;
struct LevelsDataBase;

// The player's figures in the current content database.
struct StatisticsFigures {
  int totalQuestions = 0;   // over every level, VIP levels included
  int solved = 0;           // sum of the levels' doneCount
  int levelsCompleted = 0;  // levels whose state is done
  int hintsUsed = 0;        // GameData totalHintUsed
  int fails = 0;            // GameData totalFails

  int unsolved() const { return totalQuestions - solved; }
  // solved / total x 100 in single precision, one decimal ("37.5"); "-"
  // when the database has no questions.
  std::string ProgressText() const;
};

// The "statistics" pop-up: the figures of the current database, taken when
// it opens. The back button closes it.
class PopUpStatistics : public PopUp {
 public:
  // Label texts.
  Node* settingsTitle = nullptr;
  Node* totalQuestionsLabel = nullptr;
  Node* solvedLabel = nullptr;
  Node* unsolvedLabel = nullptr;
  Node* gameProgressLabel = nullptr;
  Node* hintsUsedLabel = nullptr;
  Node* failsLabel = nullptr;
  Node* levelsCompletedLabel = nullptr;
  Node* backButtonText = nullptr;
  Node* backButton = nullptr;
  // Value texts.
  Node* totalQuestionsAmount = nullptr;
  Node* solveAmount = nullptr;
  Node* UnSolveAmount = nullptr;
  Node* gameProgressAmount = nullptr;
  Node* totalHintUsedAmount = nullptr;
  Node* totalFailsAmount = nullptr;
  Node* levelsCompletedAmount = nullptr;

  void Start() override;

  // The figures of `db` (none: all zero) with the record's counters.
  static StatisticsFigures Collect(const LevelsDataBase* db);

 private:
  void LocalizeLabels();
  void ShowFigures(const StatisticsFigures& figures);
};

}  // namespace marbleth
