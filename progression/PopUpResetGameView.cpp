/*
 * Builds the node tree of the reset confirmation and connects it to its behaviour. The shared
 * frame comes first, then PopUpResetGame is added to its root and given pointers to the nodes
 * created here. Labels are created empty, because PopUpResetGame::Start fills them in the current
 * language.
 */
#include "progression/PopUpResetGameView.h"

#include "platform/Node.h"
#include "progression/MenuLook.h"
#include "progression/PopUpResetGame.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr Color kDanger = Color::Hex(0xFF6B6B);

}  // namespace

Node* PopUpResetGameView::Build(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpResetGame", 820, true);
  auto* popUp = frame.root->AddBehaviour<PopUpResetGame>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->title = frame.title;

  Node* content = frame.content;
  Node* icon = MenuLook::Icon(content, "resetIcon", "1F504", 110);
  icon->SetFixed({0.5f, 1}, {200, 130});
  popUp->description =
      MenuLook::Label(content, "resetDescription", "", MenuLook::kBodySize, MenuLook::kText, true);
  // The upper margin of 150 clears the 130-high icon. The lower one clears both buttons: they take
  // two touch heights and one gap, which leaves two gaps between the text and the upper button.
  popUp->description->SetStretch(0, 0, 150, 2 * MenuLook::kTouchTarget + 3 * MenuLook::kGap);
  // Translations differ in length, so the text may shrink from kBodySize down to 36 to fit its
  // area.
  popUp->description->text()->SetAutoSize(true);
  popUp->description->text()->SetFontSizeMax(MenuLook::kBodySize);
  popUp->description->text()->SetFontSizeMin(36);

  const Vec2 size{640, MenuLook::kTouchTarget};
  Node* reset = MenuLook::ButtonBox(content, "resetButton", size, kDanger);
  // The offset of one button height plus a gap puts this button above the no button, which sits at
  // the bottom edge.
  reset->SetFixed({0.5f, 0}, size, {0, MenuLook::kTouchTarget + MenuLook::kGap});
  popUp->resetButton = reset;
  popUp->resetButtonText = MenuLook::Label(reset, "resetButtonText", "", MenuLook::kBodySize,
                                           MenuLook::kAccentText, true);
  Node* no = MenuLook::ButtonBox(content, "noButton", size, MenuLook::kSurfaceRaised);
  no->SetFixed({0.5f, 0}, size);
  popUp->noButton = no;
  popUp->noButtonText =
      MenuLook::Label(no, "noButtonText", "", MenuLook::kBodySize, MenuLook::kText, true);
  return frame.root;
}

}  // namespace marbleth
