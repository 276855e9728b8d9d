/*
 * Feeds a recycling scroll list from a board held by pointer and keeps a pinned row and two
 * indicators in step with it. InitData stores the board, reloads the list and starts a chain of
 * frame waits: the cells are shown first, then the pinned row, then OnScroll decides whether that
 * row stays. HideCells raises isHiding, which stops the steps that follow ShowCells and keeps
 * newly configured cells inactive. Update compares the drag state with that of the last frame to
 * drive the indicator fade.
 */
#include "online/LeaderBoardScroll.h"

#include "online/LeaderBoardCell.h"
#include "online/LeaderBoardLook.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Tween.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

// The jumps of Top and Bottom: a position just inside either end and a
// fling towards it, so that the list settles exactly at the end.
constexpr float kTopPosition = 0.9999999f;
constexpr float kBottomPosition = 0.00000001f;
constexpr float kJumpVelocity = 110000;

void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetAlpha(Node* node, float alpha) {
  if (!node) return;
  // The group is added on first use and reused afterwards.
  CanvasGroup* group = node->canvasGroup() ? node->canvasGroup() : node->AddCanvasGroup();
  group->SetAlpha(alpha);
}

}  // namespace

void LeaderBoardScroll::Start() {
  EnsureList();
  SetIndicatorsAlpha(0);
  if (playerCell) SetShown(playerCell->node(), false);
}

void LeaderBoardScroll::EnsureList() {
  // Start and InitData both call this, and whichever comes first with a scrollRect does the
  // wiring. The flag keeps OnScroll from being registered twice; without a scrollRect it stays
  // false, so a later call can try again.
  if (listReady_ || !scrollRect) return;
  listReady_ = true;
  ScrollView::ListSource source;
  // The callbacks read board when they run, so a new board needs only ReloadData, not a new
  // source.
  source.itemCount = [this] { return GetItemCount(); };
  source.makeCell = [this](Node* content) {
    return Engine::Get().Instantiate(cellTemplate, content);
  };
  source.configureCell = [this](Node* cell, int index) { SetCell(cell, index); };
  ScrollView::ListLayout layout;
  layout.cellExtent = LeaderBoardLook::kRowHeight;
  layout.spacing = LeaderBoardLook::kRowSpacing;
  scrollRect->SetList(std::move(source), layout);
  scrollRect->onValueChanged.push_back([this](Vec2) { OnScroll(); });
}

void LeaderBoardScroll::OnDisable() {
  StopFades();
  // Otherwise a drag cut off by disabling would count as ending on the first Update after
  // enabling.
  wasDragging_ = false;
}

// ---------------------------------------------------------------- data

int LeaderBoardScroll::GetItemCount() const {
  return board ? static_cast<int>(board->LeaderBoard.size()) : 0;
}

void LeaderBoardScroll::SetCell(Node* cell, int index) {
  if (!board || index < 0 || index >= GetItemCount()) return;
  if (auto* row = cell->GetBehaviour<LeaderBoardCell>()) {
    row->ConfigureCell(board->LeaderBoard[static_cast<size_t>(index)], index);
  }
  // The list may configure cells while everything is hidden, and those must not appear before
  // ShowCells.
  if (isHiding) cell->SetActive(false);
}

void LeaderBoardScroll::InitData(const LeaderBoardObject& shown) {
  EnsureList();
  // Set before ReloadData, because the source callbacks take their count and rows from it. Only
  // the address is kept.
  board = &shown;
  userPlace = shown.userPlace;
  userIndex = shown.userIndex;
  if (scrollRect) {
    scrollRect->ReloadData();
    scrollRect->SetVerticalNormalizedPosition(1);  // from the top
  }
  // The pinned row is given the place, while list rows pass their index in the board.
  if (playerCell) playerCell->ConfigureCell(shown.playerStats, userPlace);
  if (bottomIndicator) bottomIndicator->SetAnchoredPosition({0, kIndicatorUp});
  SetIndicatorsAlpha(0);
  Utilities::WaitFrameFunction(*this, [this] { ShowCells(); });
}

// ---------------------------------------------------------------- showing

void LeaderBoardScroll::SetListObjectsShown(bool shown) {
  // Only the live cells: pooled ones stay inactive until the list needs them.
  if (scrollRect) {
    for (int item : scrollRect->VisibleItems()) SetShown(scrollRect->CellFor(item), shown);
  }
  SetShown(topIndicator, shown);
  SetShown(bottomIndicator, shown);
}

void LeaderBoardScroll::ShowCells() {
  isHiding = false;
  SetListObjectsShown(true);
  Utilities::WaitFrameFunction(*this, [this] {
    // HideCells may have run during the wait.
    if (isHiding) return;
    if (playerCell) SetShown(playerCell->node(), true);
    Utilities::WaitFrameFunction(*this, [this] { OnScroll(); });
  });
}

void LeaderBoardScroll::HideCells() {
  isHiding = true;
  SetListObjectsShown(false);
  if (playerCell) SetShown(playerCell->node(), false);
}

void LeaderBoardScroll::OnScroll() {
  if (isHiding || !scrollRect || !playerCell || userIndex < 0) return;
  Node* own = scrollRect->CellFor(userIndex);
  if (!own || !own->ActiveInHierarchy()) return;  // not on screen: nothing changes
  Node* pinned = playerCell->node();
  // With the pinned row at y 100, an own row at y 400 hides it, while one at y 60 leaves it shown.
  const bool ownAbovePinned = pinned->WorldRect().y < own->WorldRect().y;
  const bool pastLowerEnd = scrollRect->verticalNormalizedPosition() < 0;
  const bool hidePinned = ownAbovePinned || pastLowerEnd;
  SetShown(pinned, !hidePinned);
  if (bottomIndicator) {
    bottomIndicator->SetAnchoredPosition({0, hidePinned ? kIndicatorDown : kIndicatorUp});
  }
}

// ---------------------------------------------------------------- indicators

void LeaderBoardScroll::Update(float) {
  const bool dragging = scrollRect && scrollRect->dragging();
  if (dragging && !wasDragging_) OnBeingDrag();
  if (!dragging && wasDragging_) OnEndDrag();
  wasDragging_ = dragging;
}

void LeaderBoardScroll::SetIndicatorsAlpha(float alpha) {
  SetAlpha(topIndicator, alpha);
  SetAlpha(bottomIndicator, alpha);
}

void LeaderBoardScroll::StopFades() {
  // A running fade would keep overwriting the alpha set by a new drag.
  if (fade_) fade_->Kill();
  fade_.reset();
}

void LeaderBoardScroll::OnBeingDrag() {
  StopFades();
  SetIndicatorsAlpha(1);
}

void LeaderBoardScroll::OnEndDrag() {
  StopFades();
  // The tween value goes from 0 to 2 + 1 = 3. At 2 the alpha is still 1, at 2.5 it is 0.5 and at 3
  // it is 0.
  const float span = kFadeHoldSeconds + kFadeSeconds;
  fade_ = Tween::Value(0, span, span);
  fade_
      ->OnUpdate([this](float t) {
        SetIndicatorsAlpha(t <= kFadeHoldSeconds ? 1.f
                                                 : 1.f - (t - kFadeHoldSeconds) / kFadeSeconds);
      })
      .BindTo(this);
}

void LeaderBoardScroll::Top() {
  if (!scrollRect) return;
  scrollRect->SetVerticalNormalizedPosition(kTopPosition);
  // The direction is opposite to Bottom, since each fling must press towards its own end.
  scrollRect->SetVelocity({0, -kJumpVelocity});
}

void LeaderBoardScroll::Bottom() {
  if (!scrollRect) return;
  scrollRect->SetVerticalNormalizedPosition(kBottomPosition);
  scrollRect->SetVelocity({0, kJumpVelocity});
}

}  // namespace marbleth
