/*
 * Builds the node tree of the collect pop-up and hands its parts to the behaviour that runs it.
 * RegisterTemplates gives the engine Build under the template name; Build lays out the content,
 * adds PopUpNotification to the frame's root and returns that root.
 */
#include "rewards/PopUpNotificationView.h"

#include "platform/Engine.h"
#include "progression/MenuLook.h"
#include "progression/PopUpView.h"
#include "rewards/PopUpNotification.h"

namespace marbleth {

void PopUpNotificationView::RegisterTemplates() {
  Engine::Get().RegisterTemplate(kTemplate, &PopUpNotificationView::Build);
}

Node* PopUpNotificationView::Build(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpNotification", 1000, false);
  Node* content = frame.content;

  // The label starts empty because the behaviour localizes it in Start; the button's label and the
  // amount are filled there too.
  Node* description = MenuLook::Label(content, "notification_collect_popup_description", "",
                                      MenuLook::kBodySize, MenuLook::kTextSecondary);
  description->SetFixed({0.5f, 1}, {860, 110});
  description->text()->SetAutoSize(true);
  description->text()->SetFontSizeMax(MenuLook::kBodySize);
  description->text()->SetFontSizeMin(36);

  Node* picture = MenuLook::Icon(content, "mainImage", "1FA99", 200);
  // Offsets step down by more than the height of the row above: 130 against the description's 110,
  // then 270 to the amount against the picture's 260.
  picture->SetFixed({0.5f, 1}, {300, 260}, {0, -130});

  Node* amount =
      MenuLook::Label(content, "AmountText", "", MenuLook::kTitleSize, MenuLook::kAccent, true);
  amount->SetFixed({0.5f, 1}, {860, 120}, {0, -400});

  const Vec2 buttonSize{600, MenuLook::kTouchTarget + 20};
  Node* collect = MenuLook::ButtonBox(content, "collectButton", buttonSize, MenuLook::kAccent);
  collect->SetFixed({0.5f, 0}, buttonSize, {0, 10});
  collect->image()->SetSprite("rounded");
  Node* collectText = MenuLook::Label(collect, "notification_collect_popup_button", "",
                                      MenuLook::kBodySize, MenuLook::kAccentText, true);
  collectText->SetStretch();

  auto* popUp = frame.root->AddBehaviour<PopUpNotification>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  // Start reads these pointers for its texts, picture and listener, so they must be set before it
  // runs.
  popUp->notification_collect_popup_title = frame.title;
  popUp->notification_collect_popup_description = description;
  popUp->notification_collect_popup_button = collectText;
  popUp->collectButton = collect;
  popUp->mainImage = picture;
  popUp->AmountText = amount;
  return frame.root;
}

}  // namespace marbleth
