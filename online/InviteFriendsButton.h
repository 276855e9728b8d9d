#pragma once
#include <vector>

#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// The main menu's invitation button: the invite face, or the claim face
// while an invitee waits to be paid (FireStoreInit::
// IsHavePrizeFromInviteFriends, which the start-up check may set after the
// menu has started, so the face follows it). Both open "invite_friends".
class InviteFriendsButton : public Behaviour {
 public:
  Node* inviteFace = nullptr;
  Node* claimFace = nullptr;
  Node* inviteText = nullptr;
  Node* claimText = nullptr;

  ~InviteFriendsButton() override;
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // true: the invite face; false: the claim face.
  void InviteMode(bool invite);
  // Every live button.
  static void InviteModeAll(bool invite);
  bool inviteShown() const { return invite_; }

 private:
  void Unlist();
  bool invite_ = true;
  static inline std::vector<InviteFriendsButton*> buttons_;
};

}  // namespace marbleth
