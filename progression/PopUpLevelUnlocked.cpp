/*
 * Sells a locked level for coins. The opener sets levelProgress first, because Start reads it to
 * fill in the star and coin numbers and the click handlers read it again later. Start also
 * connects the two buttons: one leads to the payment or the store, the other straight to the
 * store. Coins and level state are changed directly in the shared GameData and in the level
 * itself, and the menu and level list are then told to catch up.
 */
#include "progression/PopUpLevelUnlocked.h"

#include <string>

#include "content/GameData.h"
#include "core/LevelProgress.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/LevelsScrollRect.h"
#include "progression/MainMenuController.h"

namespace marbleth {

namespace {

// The number goes through LocalDigits rather than std::to_string, so it follows the language
// controller's digits. A missing node or one without text is skipped.
void SetNumber(Node* node, int value) {
  if (node && node->text()) node->text()->SetText(Languagecontroller::LocalDigits(value));
}

void OnClick(Node* node, std::function<void()> action) {
  if (node && node->button()) node->button()->AddListener(std::move(action));
}

}  // namespace

void PopUpLevelUnlocked::Start() {
  PopUp::Start();
  if (title) Languagecontroller::Localize(*title->text(), Languagecontroller::unlock_level_title);
  if (description) {
    Languagecontroller::Localize(*description->text(),
                                 Languagecontroller::unlock_level_description2);
  }
  if (unlockText) {
    Languagecontroller::Localize(*unlockText->text(), Languagecontroller::unlock_level_unlock_now);
  }
  if (levelProgress) {
    SetNumber(starAmount, levelProgress->starAmount);
    SetNumber(coinAmount, levelProgress->coinAmount);
  }
  SetNumber(coinButtonText, GameData::Instance().coins);
  OnClick(unlockButton, [this] { UnlockClick(); });
  OnClick(coinButton, [this] { CoinClick(); });
}

void PopUpLevelUnlocked::UnlockClick() {
  // A tap that arrives while the pop-up is closing must not charge the price again.
  if (isClosing()) return;
  GameData& data = GameData::Instance();
  MainMenuController* menu = MainMenuController::instance;
  // A missing level takes the store branch too. With a price of 200, 150 coins open the store and
  // charge nothing, while exactly 200 pass the test and leave 0, so the balance cannot go negative
  // here.
  if (!levelProgress || data.coins < levelProgress->coinAmount) {
    if (menu) menu->OpenStore();
  } else {
    SoundController::PlaySound("social_media_reward");
    data.coins -= levelProgress->coinAmount;
    data.totalCoinsSpend += levelProgress->coinAmount;
    // The state changes before the calls below, so the reloaded list and the search for the next
    // level both work with the opened level.
    levelProgress->levelState = LevelState::progress;
    if (menu) menu->UpdateCoins();
    if (LevelsScrollRect* list = LevelsScrollRect::Instance) list->ReloadLevels();
    if (menu) menu->CheckNextUnlockedLevel();
  }
  ClosePopUp();
}

void PopUpLevelUnlocked::CoinClick() {
  if (isClosing()) return;
  ClosePopUp();
  if (MainMenuController* menu = MainMenuController::instance) menu->OpenStore();
}

}  // namespace marbleth
