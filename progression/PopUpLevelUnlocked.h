#pragma once
#include "progression/PopUp.h"

namespace marbleth {

class Node;
struct LevelProgress;

// "level_unlocked": buying a locked level with coins. Shows the level's
// star threshold and coin price; the unlock button pays the price (or,
// when the coins do not reach it, opens the store), the coin button opens
// the store. Both close the pop-up.
class PopUpLevelUnlocked : public PopUp {
 public:
  // Set by the opener before the pop-up starts.
  LevelProgress* levelProgress = nullptr;

  Node* title = nullptr;
  Node* description = nullptr;
  Node* unlockText = nullptr;
  Node* starAmount = nullptr;
  Node* coinAmount = nullptr;
  Node* unlockButton = nullptr;
  Node* coinButton = nullptr;
  Node* coinButtonText = nullptr;

  void Start() override;
  void UnlockClick();
  void CoinClick();
};

}  // namespace marbleth
