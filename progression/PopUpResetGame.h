#pragma once
#include "progression/PopUp.h"

namespace marbleth {

class Node;
struct LevelsDataBase;

// The "reset_game" pop-up: the reset button wipes the progress of the
// current content database (the others keep theirs) and restarts through
// the loading scene; the no button closes it.
class PopUpResetGame : public PopUp {
 public:
  Node* title = nullptr;
  Node* description = nullptr;
  Node* resetButtonText = nullptr;
  Node* noButtonText = nullptr;
  Node* resetButton = nullptr;
  Node* noButton = nullptr;

  void Start() override;
  // Resets and reloads the loader. The pop-up takes no more taps after it.
  void ResetButton();
  void NoButton();

  // The reset itself: the database's stars and counters to 0, every level
  // locked (VIP levels open) with no question done, hearts at LIFE_NUM_VIP,
  // the first level open; in the player record the Facebook, Instagram and
  // TikTok rewards may be taken again and no level completion is pending.
  // Thresholds, prices, heart times, keyboards, the champion quiz, coins,
  // hints and the other settings stay.
  static void ResetDataBase(LevelsDataBase& db);
};

}  // namespace marbleth
