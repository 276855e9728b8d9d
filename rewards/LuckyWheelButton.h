#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class LuckyWheelTimer;
class Node;

// The wheel's entry button on other screens: a badge while a free spin
// waits, and its own countdown (whose getSpin brings the badge back) while
// none does. Refreshes whenever it becomes active.
class LuckyWheelButton : public Behaviour {
 public:
  Node* spinObj = nullptr;  // the "SPIN" badge
  LuckyWheelTimer* luckyWheelTimer = nullptr;
  Node* spinText = nullptr;

  void Start() override;
  void OnEnable() override;

  // The badge shows exactly while the player record has a free spin.
  void UpdateSpinButton();
};

}  // namespace marbleth
