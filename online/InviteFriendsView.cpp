#include "online/InviteFriendsView.h"

#include <string>

#include "online/InviteFriendsButton.h"
#include "online/PopUpInviteFriends.h"
#include "platform/Engine.h"
#include "presentation/Languagecontroller.h"
#include "progression/MenuLook.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr const char* kFriendsIcon = "1F465";
constexpr const char* kPresentIcon = "1F381";
constexpr const char* kCoinIcon = "1FA99";
constexpr const char* kHeartIcon = "2764-FE0F";
constexpr const char* kWaitIcon = "231B";

// Makes a label centred across its parent, at `y` from the top. The text may shrink from `size`
// down to 32 to fit its box, so `size` should not be below 32.
Node* Line(Node* parent, const char* name, float size, Color colour, Vec2 box, float y) {
  Node* label = MenuLook::Label(parent, name, "", size, colour, true);
  label->SetFixed({0.5f, 1}, box, {0, y});
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(size);
  label->text()->SetFontSizeMin(32);
  return label;
}

// The stage prize: the coins and the hearts refill.
Node* BuildBubble(Node* parent) {
  Node* bubble = MenuLook::PrizeBubble(
      parent,
      {kCoinIcon, {"bubbleCoinIcon", 56, 16, 70}, {"bubbleCoinText", MenuLook::kBodySize, 86, 170}},
      {kHeartIcon,
       {"bubbleHeartIcon", 52, 262, 70},
       {"bubbleRefillText", MenuLook::kSmallSize, 332, 180},
       true});
  bubble->SetFixed({1, 0}, {520, 140}, {0, -150});
  return bubble;
}

}  // namespace

void InviteFriendsView::RegisterTemplates() {
  // Has to run before the engine is asked to build kTemplate.
  Engine::Get().RegisterTemplate(kTemplate, &InviteFriendsView::BuildPopUp);
}

Node* InviteFriendsView::BuildPopUp(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpInviteFriends", 1460, true);
  Node* content = frame.content;
  auto* popUp = frame.root->AddBehaviour<PopUpInviteFriends>();

  Node* icon = MenuLook::Icon(content, "friendsIcon", kFriendsIcon, 130);
  icon->SetFixed({0.5f, 1}, {200, 160}, {0, 0});
  Node* first = Line(content, "invite_friends_first_stage", MenuLook::kBodySize, MenuLook::kText,
                     {860, 90}, -170);

  Node* extra = content->CreateChild("invite_friends_extra_row");
  extra->SetFixed({0.5f, 1}, {860, 90}, {0, -270});
  Node* extraText =
      MenuLook::Label(extra, "invite_friends_extra", "", MenuLook::kSmallSize, MenuLook::kText);
  extraText->SetStretch(0, 260, 0, 0);
  extraText->text()->SetAutoSize(true);
  extraText->text()->SetFontSizeMax(MenuLook::kSmallSize);
  extraText->text()->SetFontSizeMin(32);
  Node* extraCoin = MenuLook::Icon(extra, "extraCoinIcon", kCoinIcon, 56);
  extraCoin->SetFixed({1, 0.5f}, {80, 90}, {-170, 0});
  // Appended, not concatenated: GCC 12 at -O3 warns falsely on "+" + std::string.
  std::string perInviterText = "+";
  perInviterText.append(std::to_string(popUp->coinsPerInviter));
  Node* perInviter =
      MenuLook::Label(extra, "coinsPerInviterText", Languagecontroller::LocalDigits(perInviterText),
                      MenuLook::kBodySize, MenuLook::kAccent, true);
  perInviter->SetFixed({1, 0.5f}, {170, 90}, {0, 0});

  Node* third = Line(content, "invite_friends_third_stage", MenuLook::kSmallSize,
                     MenuLook::kTextSecondary, {860, 80}, -380);

  // The progress area: label, bar and the stage prize.
  Node* area = content->CreateChild("inviteFriendsFill");
  area->SetFixed({0.5f, 1}, {860, 300}, {0, -490});
  Node* joined = MenuLook::Label(area, "invite_friends_friends_joined", "", MenuLook::kSmallSize,
                                 MenuLook::kText, true);
  joined->SetFixed({0, 1}, {640, 70}, {0, 0});
  joined->text()->SetAlignment(TextAlignment::Left);
  Node* second = MenuLook::Label(area, "invite_friends_second_stage", "", MenuLook::kSmallSize,
                                 MenuLook::kAccent, true);
  second->SetFixed({0, 0}, {640, 60}, {0, 0});
  second->text()->SetAlignment(TextAlignment::Left);
  second->SetActive(false);
  Node* bar = area->CreateChild("friendsBar");
  bar->SetFixed({0, 0.5f}, {640, 100}, {0, 0});
  MenuLook::Rounded(bar, MenuLook::kSurfaceRaised, false);
  bar->SetMask(true);
  Node* fill = bar->CreateChild("friendsFillAmount");
  fill->SetStretch();
  MenuLook::Rounded(fill, MenuLook::kAccent, false);
  Node* friendsText =
      MenuLook::Label(bar, "friendsText", "0/1", MenuLook::kBodySize, MenuLook::kText, true);
  friendsText->SetStretch();
  const Vec2 presentSize{180, 180};
  Node* present = MenuLook::ButtonBox(area, "presentButton", presentSize, MenuLook::kSurface);
  present->SetFixed({1, 0.5f}, presentSize, {0, 0});
  MenuLook::Rounded(present, MenuLook::kSurfaceRaised, true);
  MenuLook::Icon(present, "presentIcon", kPresentIcon, 110);
  Node* bubble = BuildBubble(area);

  Node* waiting = content->CreateChild("waitingLoder");
  waiting->SetFixed({0.5f, 1}, {860, 300}, {0, -490});
  Node* hourglass = MenuLook::Icon(waiting, "waitingIcon", kWaitIcon, 110);
  hourglass->SetStretch();
  waiting->SetActive(false);

  const Vec2 inviteSize{640, 170};
  Node* invite = MenuLook::ButtonBox(content, "inviteButton", inviteSize, MenuLook::kAccent);
  invite->SetFixed({0.5f, 0}, inviteSize, {0, 20});
  MenuLook::Rounded(invite, MenuLook::kAccent, true);
  Node* inviteText = MenuLook::Label(invite, "invite_friends_invite_button", "",
                                     MenuLook::kTitleSize, MenuLook::kAccentText, true);
  inviteText->SetStretch(20, 20, 0, 0);
  inviteText->text()->SetAutoSize(true);
  inviteText->text()->SetFontSizeMax(MenuLook::kTitleSize);
  inviteText->text()->SetFontSizeMin(40);

  Node* block = frame.root->CreateChild("blockImage");
  block->SetStretch();
  block->AddImage()->SetColor(Color::Clear());
  block->SetActive(false);

  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->invite_friends_title = frame.title;
  popUp->invite_friends_first_stage = first;
  popUp->invite_friends_extra = extraText;
  popUp->invite_friends_third_stage = third;
  popUp->invite_friends_friends_joined = joined;
  popUp->invite_friends_second_stage = second;
  popUp->invite_friends_invite_button = inviteText;
  popUp->inviteFriendsFill = area;
  popUp->friendsFillAmount = fill;
  popUp->friendsText = friendsText;
  popUp->presentButton = present;
  popUp->presentAnimPos = present;
  popUp->coinAnimPos = perInviter;
  popUp->bubble = bubble;
  popUp->bubbleCoinText = bubble->Find("bubbleCoinText");
  popUp->bubbleRefillText = bubble->Find("bubbleRefillText");
  popUp->waitingLoder = waiting;
  popUp->inviteButton = invite;
  popUp->blockImage = block;
  return frame.root;
}

Node* InviteFriendsView::BuildButton(Node* parent) {
  const Vec2 size{kButtonWidth, kButtonHeight};
  Node* button = MenuLook::ButtonBox(parent, "inviteFriendsButton", size, MenuLook::kSurfaceRaised);
  MenuLook::Rounded(button, MenuLook::kSurfaceRaised, true);
  auto* behaviour = button->AddBehaviour<InviteFriendsButton>();
  // Builds one face that fills the button. The two faces differ only in names, icon and colours.
  auto face = [button](const char* name, const char* iconName, const char* sprite,
                       const char* textName, Color fill, Color textColour) {
    Node* node = button->CreateChild(name);
    node->SetStretch();
    MenuLook::Rounded(node, fill, false);
    Node* icon = MenuLook::Icon(node, iconName, sprite, 72);
    icon->SetFixed({0.5f, 1}, {kButtonWidth, 100}, {0, -8});
    Node* text = MenuLook::Label(node, textName, "", MenuLook::kSmallSize, textColour, true);
    // 240 - 16 gives a text width of 224, which leaves 8 free on each side.
    text->SetFixed({0.5f, 0}, {kButtonWidth - 16, 56}, {0, 8});
    text->text()->SetAutoSize(true);
    text->text()->SetFontSizeMax(MenuLook::kSmallSize);
    text->text()->SetFontSizeMin(32);
    return node;
  };
  Node* inviteFace = face("inviteFace", "inviteIcon", kFriendsIcon, "inviteText",
                          MenuLook::kSurfaceRaised, MenuLook::kText);
  Node* claimFace = face("claimFace", "claimIcon", kPresentIcon, "claimText", MenuLook::kAccent,
                         MenuLook::kAccentText);
  // Agrees with the behaviour's initial invite state, until Start sets the face from the prize
  // flag.
  claimFace->SetActive(false);

  behaviour->inviteFace = inviteFace;
  behaviour->claimFace = claimFace;
  // Must be set before the behaviour's Start, which skips a null text node and would leave that
  // label empty.
  behaviour->inviteText = inviteFace->Find("inviteText");
  behaviour->claimText = claimFace->Find("claimText");
  return button;
}

}  // namespace marbleth
