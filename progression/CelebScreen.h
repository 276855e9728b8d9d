#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace marbleth {

class LayoutGroup;
class ScrollView;
struct LevelProgress;
struct QuestionProgress;

// The question picker (`Screens::celebs`): the questions of the level the
// map chose (MainMenuController::currentLevelIndex) as a grid of three
// cells a row under a header with the level's title and progress. A tap on
// a cell records MainMenuController::currentCelebIndex and opens the
// question screen. Opening another level scrolls to the row of its first
// unsolved question; the same level again keeps the scroll position.
class CelebScreen : public Behaviour {
 public:
  static constexpr const char* kCellTemplate = "celebCell";
  static constexpr const char* kFingerTemplate = "fingerPointer";
  static constexpr int kColumns = 3;

  std::string cellTemplate = kCellTemplate;
  Node* content = nullptr;  // the grid; its children are the cells in question order
  ScrollView* scrollRect = nullptr;
  Node* levelNum = nullptr;
  Node* levelProgresText = nullptr;
  Node* progressFill = nullptr;
  std::string fingerPointer = kFingerTemplate;
  LayoutGroup* gridLayoutGroup = nullptr;
  LevelProgress* levelProgress = nullptr;
  bool isInitCells = false;
  bool finishFingerTutorial = false;
  Node* finger() const { return finger_.Get(); }

  void OnEnable() override;
  void Start() override;

  void CelebClick(QuestionProgress* question);
  void CreateCells();
  void LoadCells();
  // The number of questions from the first on that are done, up to the
  // first one that is not.
  static int LeadingDoneCount(const LevelProgress& level);

 private:
  void ShowHeader();
  void ScrollToFirstUnsolved();
  void RemoveFinger();

  NodeHandle finger_;
};

}  // namespace marbleth
