/*
 * Shows or hides the spin badge from the player record, both on activation and when the wheel's
 * countdown reports a spin.
 */
#include "rewards/LuckyWheelButton.h"

#include "content/GameData.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "rewards/LuckyWheelTimer.h"

namespace marbleth {

void LuckyWheelButton::Start() {
  if (luckyWheelTimer) {
    BehaviourHandle self = Handle();
    // The timer keeps this listener, so it holds a handle in case the button is destroyed first.
    luckyWheelTimer->getSpin.Add([self] {
      if (auto* button = static_cast<LuckyWheelButton*>(self.Get())) button->UpdateSpinButton();
    });
  }
  if (spinText && spinText->text()) {
    Languagecontroller::Localize(*spinText->text(), Languagecontroller::luckyspin_spin_title);
  }
}

void LuckyWheelButton::OnEnable() {
  UpdateSpinButton();
}

void LuckyWheelButton::UpdateSpinButton() {
  if (spinObj) spinObj->SetActive(GameData::Instance().isSpinAvailable);
}

}  // namespace marbleth
