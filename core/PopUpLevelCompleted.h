#pragma once

#include "platform/Routine.h"
#include "progression/PopUp.h"

namespace marbleth {

class Node;
class Text;

// The level-completed pop-up: the level's reward (levelCompleteReward
// coins) shown after the present's animation, taken as it is or multiplied
// by claimAmountMultipy for a rewarded video. Opened by the level map when
// a level has just been completed and by the champion screen for the quiz's
// prize. Its openers clear what asked for it (the completed level's mark,
// the quiz's waiting prize) when it opens, so the reward is booked as owed
// in the player record at the same moment (OweReward) and taken off when it
// is paid: a run ending before the claim leaves it for the next start to
// pay. Main thread only.
class PopUpLevelCompleted : public PopUp {
 public:
  static constexpr int kDefaultMultiplier = 3;
  static constexpr double kPresentSeconds = 3.0;  // before the reward shows

  Node* presentAnim = nullptr;
  Node* claim = nullptr;
  Text* coinAmount = nullptr;
  Text* claimAmountMultipyText = nullptr;
  Node* claimButtons = nullptr;
  Node* claimButton = nullptr;
  Node* noThanksButton = nullptr;
  Node* levelStrip = nullptr;
  Node* coinStart = nullptr;  // where the coins fly from
  int claimAmountMultipy = kDefaultMultiplier;
  int coinsAnountPresent = 0;
  Text* level_completed_title = nullptr;
  Text* level_completed_no = nullptr;

  // Sets the reward and books it as owed; called once by the opener.
  void OweReward();
  void Start() override;
  void ClaimUI();
  void NoThanksClick();
  void ClaimClick(Node* button);
  void OnUserEarnReward();
  void GetCoinsClaim(int amount);
  void ClosePopUp() override;

 private:
  RoutineHandle decline_;
  bool owed_ = false;
  bool taken_ = false;
};

}  // namespace marbleth
