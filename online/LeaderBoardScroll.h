#pragma once
#include <memory>
#include <string>

#include "online/LeaderBoardObject.h"
#include "platform/Behaviour.h"

namespace marbleth {

class LeaderBoardCell;
class Node;
class ScrollView;
class Tween;

// The list view over one cached board: the data source of a recycling
// scroll list, the pinned row of the player's own place at the bottom, and
// the top and bottom indicators (buttons that jump to either end), shown
// opaque while the list is dragged and fading out after it.
//
// The pinned row hides while the player's own row is on screen below it,
// or while the list is pulled past its lower end.
class LeaderBoardScroll : public Behaviour {
 public:
  static constexpr float kIndicatorUp = 288;    // bottom indicator above the pinned row
  static constexpr float kIndicatorDown = 64;   // ... and when the pinned row hides
  static constexpr float kFadeHoldSeconds = 2;  // opaque after a drag ends
  static constexpr float kFadeSeconds = 1;      // then fades out

  ScrollView* scrollRect = nullptr;
  std::string cellTemplate;  // builds one row (a node with a LeaderBoardCell)
  Node* topIndicator = nullptr;
  Node* bottomIndicator = nullptr;
  LeaderBoardCell* playerCell = nullptr;  // the pinned row
  const LeaderBoardObject* board = nullptr;
  int userPlace = -1;
  int userIndex = -1;
  bool isHiding = false;

  void Start() override;
  void OnDisable() override;
  // Notices drags starting and ending.
  void Update(float dt) override;

  // Shows the board (which outlives its showing): rows, pinned row, and
  // the cells at the end of the frame.
  void InitData(const LeaderBoardObject& board);
  void ShowCells();
  void HideCells();
  void OnScroll();
  void OnBeingDrag();
  void OnEndDrag();
  void Top();
  void Bottom();

  // The list source calls.
  int GetItemCount() const;
  void SetCell(Node* cell, int index);

 private:
  void SetIndicatorsAlpha(float alpha);
  void StopFades();
  void SetListObjectsShown(bool shown);
  void EnsureList();

  bool listReady_ = false;
  bool wasDragging_ = false;
  std::shared_ptr<Tween> fade_;
};

}  // namespace marbleth
