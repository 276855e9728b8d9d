#pragma once
#include <cstdint>
#include <string>

#include "online/InviteFriendsLadder.h"
#include "platform/Routine.h"
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "invite_friends" pop-up: the invitation ladder, the invite button
// (share sheet with the player's short link) and the payment of new
// invitees.
//
// When it starts it reads the own invitation document; until the answer
// comes (or for good, when the read fails) the waiting loader shows and the
// invite button is off. With new invitees, after 0.5 s it pays
// coinsPerInviter for each, records them as paid in the player record and
// marks them rewarded on the service (sent until it is acknowledged), and
// counts the ladder up over 3 s per segment: each stage filled pays its
// prize and refills every heart of the current database and of its champion
// quiz. Closing the pop-up during
// the count-up books what is left at once, so nothing is lost.
class PopUpInviteFriends : public PopUp {
 public:
  static constexpr double kCountUpDelaySeconds = 0.5;
  static constexpr double kSegmentSeconds = 3.0;
  static constexpr double kBubbleSeconds = 2.0;
  static constexpr int kDefaultCoinsPerInviter = 100;

  InviteFriendsLadder::Ladder inviteFriendsObjs = InviteFriendsLadder::kLadder;
  Node* friendsText = nullptr;
  Node* friendsFillAmount = nullptr;
  Node* waitingLoder = nullptr;
  Node* inviteFriendsFill = nullptr;  // the progress area (bar and text)
  Node* blockImage = nullptr;
  Node* inviteButton = nullptr;
  int coinsPerInviter = kDefaultCoinsPerInviter;
  Node* coinAnimPos = nullptr;
  Node* presentAnimPos = nullptr;
  Node* presentButton = nullptr;
  Node* bubble = nullptr;
  Node* bubbleCoinText = nullptr;
  Node* bubbleRefillText = nullptr;
  Node* invite_friends_title = nullptr;
  Node* invite_friends_first_stage = nullptr;
  Node* invite_friends_second_stage = nullptr;
  Node* invite_friends_third_stage = nullptr;
  Node* invite_friends_friends_joined = nullptr;
  Node* invite_friends_extra = nullptr;
  Node* invite_friends_invite_button = nullptr;
  int maxFriends = 1;
  int maxFriendsIndex = 0;
  int currentFriends = 0;
  int inviteFriendsCountNotTookLength = 0;
  bool isFirstBubbleActive = true;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ClosePopUp() override;

  void inviteFreindsClick();
  void BubbleActive();
  // The list has been read: counts, the stage, the bar, and the count-up
  // when there are new invitees.
  void LoadFriends();

  bool countingUp() const { return countingUp_; }

 private:
  void Localize();
  void ShowProgress(float counter);
  Routine CountUp();
  void PayNewInvitees();
  // Moves the counter to `counter` (within the current segment); a stage
  // that fills is paid and the next segment begins. True when the count-up
  // has reached its end.
  bool MoveCounter(float counter);
  void CompleteStage();
  void FinishCountUp();
  // Books the rest of a count-up under way without animating it.
  void SettleNow();
  void Unregister();

  int eventToken_ = 0;
  bool countingUp_ = false;
  bool newPaid_ = false;
  int remaining_ = 0;
  float segmentStart_ = 0;
  float segmentTarget_ = 0;
  int lastWhole_ = 0;
  double segmentBegan_ = 0;
  RoutineHandle countUp_;
};

}  // namespace marbleth
