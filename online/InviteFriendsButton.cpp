/*
 * Shows one of two faces on the menu button and keeps it in step with FireStoreInit's prize flag.
 * Start localizes the texts, adds the click and picks the first face; Update then polls the flag.
 * Buttons stay in a shared list from Awake until they are destroyed, so that InviteModeAll can
 * switch them together.
 */
#include "online/InviteFriendsButton.h"

#include <algorithm>

#include "content/FireStoreInit.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

InviteFriendsButton::~InviteFriendsButton() {
  Unlist();
}

void InviteFriendsButton::Awake() {
  buttons_.push_back(this);
}

void InviteFriendsButton::OnDestroy() {
  Unlist();
}

void InviteFriendsButton::Unlist() {
  // Runs from both OnDestroy and the destructor; a second run finds nothing to erase, and no dead
  // pointer stays behind for InviteModeAll.
  buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), this), buttons_.end());
}

void InviteFriendsButton::Start() {
  if (inviteText && inviteText->text()) {
    Languagecontroller::Localize(*inviteText->text(),
                                 Languagecontroller::invite_friends_invite_button);
  }
  if (claimText && claimText->text()) {
    Languagecontroller::Localize(*claimText->text(),
                                 Languagecontroller::level_completed_claim_button);
  }
  if (node() && node()->button()) {
    node()->button()->AddListener([] {
      SoundController::PlaySound("click");
      if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenInviteFriendsPopup();
    });
  }
  InviteMode(!FireStoreInit::IsHavePrizeFromInviteFriends);
}

void InviteFriendsButton::Update(float) {
  // The prize check answers some time after start-up.
  const bool invite = !FireStoreInit::IsHavePrizeFromInviteFriends;
  // Compares first, so the faces are touched only when the flag has changed.
  if (invite != invite_) InviteMode(invite);
}

void InviteFriendsButton::InviteMode(bool invite) {
  invite_ = invite;
  if (inviteFace) inviteFace->SetActive(invite);
  if (claimFace) claimFace->SetActive(!invite);
}

void InviteFriendsButton::InviteModeAll(bool invite) {
  for (InviteFriendsButton* button : buttons_) button->InviteMode(invite);
}

}  // namespace marbleth
