/*
 * Builds the node tree of the name pop-up and connects it to a PopUpUserName behaviour. The field,
 * its red error background and the dice button share one row below the description, while the OK
 * button and the note are placed from the bottom. The behaviour is added last, when all the nodes
 * it points to exist. Its Start then supplies the texts and handlers, so the labels are created
 * empty here.
 */
#include "online/PopUpUserNameView.h"

#include "online/PopUpUserName.h"
#include "platform/Node.h"
#include "progression/MenuLook.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr Color kError = Color::Hex(0xFF6B6B);
// Shared by the field, the dice button and the error background, so that the three stay aligned.
constexpr float kFieldHeight = 150;

}  // namespace

Node* PopUpUserNameView::Build(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpUserName", 1180, true);
  Node* content = frame.content;

  Node* description =
      MenuLook::Label(content, "descriptionText", "", MenuLook::kBodySize, MenuLook::kText);
  // Spans the content's full width: the anchors reach both upper corners and the width delta is 0.
  description->SetAnchors({0, 1}, {1, 1});
  description->SetPivot({0.5f, 1});
  description->SetSizeDelta({0, 200});
  description->SetAnchoredPosition({0, 0});

  // The last two terms keep room for the dice button, which is kTouchTarget wide, and one gap
  // between it and the field.
  const float fieldWidth =
      960 - 2 * 60 - 4 * MenuLook::kGap - MenuLook::kTouchTarget - MenuLook::kGap;
  Node* errorBackground = content->CreateChild("placeHolderBG");
  // Forms a rim of 8 around the field. It is 16 larger both ways and, with the same upper-left
  // pivot, moved 8 to the left and 8 up. Vertically it runs from -216 to -382, the field from -224
  // to -374.
  errorBackground->SetFixed({0, 1}, {fieldWidth + 16, kFieldHeight + 16});
  errorBackground->SetPivot({0, 1});
  errorBackground->SetAnchoredPosition({-8, -224 + 8});
  errorBackground->AddImage()->SetColor(kError);
  // Purely a mark, so it must not take touches. It is left active here; PopUpUserName::Start hides
  // it and a refused name shows it.
  errorBackground->image()->SetRaycastTarget(false);

  Node* field = content->CreateChild("nameField");
  field->SetFixed({0, 1}, {fieldWidth, kFieldHeight});
  // Position and pivot both use the upper-left corner, so the field grows to the right and down
  // from -224.
  field->SetPivot({0, 1});
  field->SetAnchoredPosition({0, -224});
  field->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  Node* nameText = field->CreateChild("userNameText");
  nameText->SetStretch(MenuLook::kGap, MenuLook::kGap, 0, 0);
  TextInput* input = nameText->AddTextInput();
  // The input itself enforces the length; UserNameRules::Check tests only the minimum.
  input->SetCharacterLimit(PopUpUserName::kMaxNameLength);
  input->SetFontSize(MenuLook::kBodySize);
  input->SetColor(MenuLook::kText);
  input->SetAlignment(TextAlignment::Left);

  const Vec2 diceSize{MenuLook::kTouchTarget, kFieldHeight};
  Node* dice = MenuLook::ButtonBox(content, "diceButton", diceSize, MenuLook::kSurfaceRaised);
  // Fixed to the right edge, with the same top and height as the field, so the two form one row
  // whatever the width of the content.
  dice->SetFixed({1, 1}, diceSize);
  dice->SetPivot({1, 1});
  dice->SetAnchoredPosition({0, -224});
  MenuLook::Icon(dice, "diceIcon", "1F3B2", 80);

  const Vec2 okSize{600, MenuLook::kTouchTarget + 20};
  Node* ok = MenuLook::ButtonBox(content, "okButton", okSize, MenuLook::kAccent);
  ok->SetFixed({0.5f, 0}, okSize, {0, 200 + okSize.y / 2});
  Node* okText =
      MenuLook::Label(ok, "okText", "", MenuLook::kBodySize, MenuLook::kAccentText, true);

  Node* note =
      MenuLook::Label(content, "noteText", "", MenuLook::kSmallSize, MenuLook::kTextSecondary);
  // Grows upwards from the content's lower edge over its full width, 160 high; the OK button's
  // offset starts from 200 to stay above it.
  note->SetAnchors({0, 0}, {1, 0});
  note->SetPivot({0.5f, 0});
  note->SetSizeDelta({0, 160});
  note->SetAnchoredPosition({0, 0});

  // PopUpUserName::Start reads these pointers to set texts and add listeners, so they must all be
  // filled before it runs.
  auto* popUp = frame.root->AddBehaviour<PopUpUserName>();
  popUp->closePopUpBlackButton = frame.dim;
  popUp->closeButton = nullptr;  // the exit button has its own handler
  popUp->canClosePopUp = false;  // the opener makes a renaming pop-up closable
  popUp->leaderboard_choose_name_title = frame.title;
  popUp->leaderboard_choose_name_description = description;
  popUp->leaderboard_choose_name_button = okText;
  popUp->leaderboard_choose_name_note = note;
  popUp->userNameText = nameText;
  // The frame's close button goes here instead of to `closeButton`, so a press runs
  // PopUpUserName::Exit, which may also leave the leaderboard screen.
  popUp->exitButton = frame.closeButton;
  popUp->okButton = ok;
  popUp->diceButton = dice;
  popUp->placeHolderBG = errorBackground;
  return frame.root;
}

}  // namespace marbleth
