#include "rewards/PopUpNotification.h"

#include <algorithm>
#include <limits>

#include "content/GameData.h"
#include "core/Gameplay.h"
#include "online/PushMessageController.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"

namespace marbleth {

namespace {

// The sum is made in 64 bits and cut at the int32_t maximum, so 2147483600 plus 100 gives
// 2147483647 instead of overflowing.
int32_t AddCapped(int32_t a, int64_t b) {
  return static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(a) + b, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void PopUpNotification::Start() {
  PopUp::Start();
  Localize();
  Collect();
  if (collectButton && collectButton->button()) {
    collectButton->button()->AddListener([this] {
      SoundController::PlaySound("click");
      ClosePopUp();
    });
  }
}

void PopUpNotification::Localize() {
  Languagecontroller::Localize(notification_collect_popup_title,
                               Languagecontroller::notification_collect_popup_title);
  Languagecontroller::Localize(notification_collect_popup_description,
                               Languagecontroller::notification_collect_popup_description);
  Languagecontroller::Localize(notification_collect_popup_button,
                               Languagecontroller::notification_collect_popup_button);
}

void PopUpNotification::Collect() {
  GameData& data = GameData::Instance();
  for (RetentionNotificationObject& bonus : data.retentionNotificationObjects) {
    if (!bonus.isNeedToTake) continue;
    coinsToCollect = AddCapped(coinsToCollect, bonus.bonusCoins);
    // Clearing the mark as the bonus is summed keeps the next pop-up from paying it again. Only a
    // bonus that does not repeat is recorded as taken.
    bonus.isNeedToTake = false;
    bonus.isTookBonus = !bonus.isRepeat;
  }
  coinsToCollect = AddCapped(coinsToCollect, PushMessageController::coins);
  hintsToCollent = AddCapped(hintsToCollent, PushMessageController::hints);

  // Credited now, not when the pop-up closes; the flight only shows them.
  if (coinsToCollect > 0 && hintsToCollent > 0) {
    ShowPicture(coinHintsSprite);
    data.freeHintsAmount = AddCapped(data.freeHintsAmount, hintsToCollent);
    data.coins = AddCapped(data.coins, coinsToCollect);
    ShowAmount(Utilities::ConvertToShortFormatNum(coinsToCollect) + " + " +
               Utilities::ConvertToShortFormatNum(hintsToCollent));
  } else if (coinsToCollect > 0) {
    ShowPicture(coinSprite);
    data.coins = AddCapped(data.coins, coinsToCollect);
    ShowAmount(Utilities::ConvertToShortFormatNum(coinsToCollect));
  } else {
    // Also reached when both totals are zero: the record is then unchanged and the amount shown is
    // that of 0.
    ShowPicture(hintsSprite);
    data.freeHintsAmount = AddCapped(data.freeHintsAmount, hintsToCollent);
    ShowAmount(Utilities::ConvertToShortFormatNum(hintsToCollent));
    if (Gameplay::Instance) Gameplay::Instance->HintHandle();
  }
  // The push counters are static and outlive this pop-up, so they are zeroed once credited.
  PushMessageController::coins = 0;
  PushMessageController::hints = 0;
}

void PopUpNotification::ShowPicture(const std::string& sprite) {
  if (mainImage && mainImage->text()) {
    mainImage->text()->SetText("<sprite name=\"" + sprite + "\">");
  }
}

void PopUpNotification::ShowAmount(const std::string& text) {
  if (AmountText && AmountText->text()) {
    AmountText->text()->SetText(Languagecontroller::LocalDigits(text));
  }
}

void PopUpNotification::ClosePopUp() {
  if (isClosing()) return;
  // The flag limits the coin flight to one per pop-up, however often closing is requested.
  if (!flown_) {
    flown_ = true;
    MainMenuController* menu = MainMenuController::instance;
    if (menu && coinsToCollect > 0) {
      if (!menu->flyingCoinTemplate.empty() && menu->mainCanvas) {
        Utilities::Animation(menu->flyingCoinTemplate, menu->mainCanvas, menu->mainCanvas,
                             menu->coinAnimTarget, coinsToCollect);
      } else {
        // Without a coin template or a canvas there is nothing to fly, so the menu's coins are
        // updated directly.
        menu->UpdateCoins();
      }
    }
  }
  PopUp::ClosePopUp();
}

}  // namespace marbleth
