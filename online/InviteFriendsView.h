#pragma once

namespace marbleth {

class Node;

// The look of invitations: the "invite_friends" pop-up and the main menu's
// invitation button.
//
// Names in "PopUpInviteFriends": "invite_friends_first_stage",
// "invite_friends_extra" with "coinsPerInviterText", "invite_friends_third_stage",
// the progress area "inviteFriendsFill" ("invite_friends_friends_joined",
// "invite_friends_second_stage", the bar "friendsBar" with
// "friendsFillAmount" and "friendsText", the prize "presentButton" and the
// "bubble" with "bubbleCoinText" and "bubbleRefillText"), "waitingLoder",
// "inviteButton" with "invite_friends_invite_button", "blockImage".
// The button "inviteFriendsButton": "inviteFace" with "inviteText",
// "claimFace" with "claimText".
class InviteFriendsView {
 public:
  static constexpr const char* kTemplate = "invite_friends";
  // The invitation button's size.
  static constexpr float kButtonWidth = 240;
  static constexpr float kButtonHeight = 170;

  static void RegisterTemplates();
  static Node* BuildPopUp(Node* parent);
  static Node* BuildButton(Node* parent);
};

}  // namespace marbleth
