/*
 * Builds the node tree of the statistics pop-up: seven equal rows and a back button inside the
 * common frame. FigureRow creates a row and passes its label and amount nodes back through
 * references, which Build points at the fields of the PopUpStatistics behaviour. That behaviour
 * later fills in the wording and the numbers.
 */
#include "progression/PopUpStatisticsView.h"

#include <string>

#include "platform/Node.h"
#include "progression/MenuLook.h"
#include "progression/PopUpStatistics.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr float kRowHeight = 112;
// Used twice in FigureRow, as the amount's width and as the part of the label's end inset that
// keeps the two texts apart.
constexpr float kAmountWidth = 260;

// A row with the label at the start and the figure at the end.
Node* FigureRow(Node* content, const std::string& figure, int index, Node*& label, Node*& amount) {
  Node* row = content->CreateChild(figure + "Row");
  row->SetAnchors({0, 1}, {1, 1});
  row->SetPivot({0.5f, 1});
  row->SetSizeDelta({0, kRowHeight});
  // Rows are half a gap apart, so index 2 starts 224 units and one gap below the content's top.
  row->SetAnchoredPosition({0, -static_cast<float>(index) * (kRowHeight + MenuLook::kGap / 2)});
  row->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  row->image()->SetRaycastTarget(false);
  label = MenuLook::Label(row, figure + "Label", "", MenuLook::kSmallSize, MenuLook::kTextSecondary,
                          true);
  label->SetStretch(MenuLook::kGap, kAmountWidth + MenuLook::kGap, 0, 0);
  label->text()->SetAlignment(TextAlignment::Left);
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kSmallSize + 4);
  label->text()->SetFontSizeMin(32);
  // The "0" is a placeholder until ShowFigures writes the real value.
  amount = MenuLook::Label(row, figure + "Amount", "0", MenuLook::kBodySize, MenuLook::kText, true);
  amount->SetFixed({1, 0.5f}, {kAmountWidth, kRowHeight}, {-MenuLook::kGap, 0});
  amount->text()->SetAlignment(TextAlignment::Right);
  return row;
}

}  // namespace

Node* PopUpStatisticsView::Build(Node* parent) {
  // Has to match the FigureRow calls below, whose indices run from 0 to 6; the panel height
  // depends on it.
  constexpr int kRows = 7;
  // From the top: 140 for the title strip (kTitleHeight in PopUpView.cpp), four gaps for the
  // content's insets, the rows (7 * 112 = 784 plus their half gaps), then the back button with two
  // gaps of air above it.
  const float height = 140 + 4 * MenuLook::kGap + kRows * (kRowHeight + MenuLook::kGap / 2) +
                       MenuLook::kTouchTarget + 2 * MenuLook::kGap;
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpStatistics", height, true);
  auto* popUp = frame.root->AddBehaviour<PopUpStatistics>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->settingsTitle = frame.title;

  Node* c = frame.content;
  FigureRow(c, "totalQuestions", 0, popUp->totalQuestionsLabel, popUp->totalQuestionsAmount);
  FigureRow(c, "solved", 1, popUp->solvedLabel, popUp->solveAmount);
  FigureRow(c, "unsolved", 2, popUp->unsolvedLabel, popUp->UnSolveAmount);
  FigureRow(c, "gameProgress", 3, popUp->gameProgressLabel, popUp->gameProgressAmount);
  FigureRow(c, "hintsUsed", 4, popUp->hintsUsedLabel, popUp->totalHintUsedAmount);
  FigureRow(c, "fails", 5, popUp->failsLabel, popUp->totalFailsAmount);
  FigureRow(c, "levelsCompleted", 6, popUp->levelsCompletedLabel, popUp->levelsCompletedAmount);

  const Vec2 size{600, MenuLook::kTouchTarget};
  Node* back = MenuLook::ButtonBox(c, "statisticsBackButton", size, MenuLook::kAccent);
  // Held to the bottom of the content area, so a wrong height sum shows up as the button
  // overlapping the last row or drifting away from it.
  back->SetFixed({0.5f, 0}, size, {0, 0});
  popUp->backButton = back;
  popUp->backButtonText = MenuLook::Label(back, "statisticsBackText", "", MenuLook::kBodySize,
                                          MenuLook::kAccentText, true);
  return frame.root;
}

}  // namespace marbleth
