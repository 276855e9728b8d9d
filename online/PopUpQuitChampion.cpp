/*
 * Localizes the question and ties its button to QuitChampion, which takes the heart from the open
 * game screen's question before it switches to the level map and closes.
 */
#include "online/PopUpQuitChampion.h"

#include "core/Gameplay.h"
#include "online/GameHelper.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/MainMenuController.h"

namespace marbleth {

void PopUpQuitChampion::Start() {
  PopUp::Start();
  Languagecontroller::Localize(champions_quiz_are_you_sure_title,
                               Languagecontroller::champions_quiz_are_you_sure_title);
  Languagecontroller::Localize(champions_quiz_are_you_sure_subtitle,
                               Languagecontroller::champions_quiz_are_you_sure_subtitle);
  Languagecontroller::Localize(champions_quiz_are_you_sure_button,
                               Languagecontroller::champions_quiz_are_you_sure_button);
  if (quitButton && quitButton->button()) {
    quitButton->button()->AddListener([this] { QuitChampion(); });
  }
}

void PopUpQuitChampion::QuitChampion() {
  // Without this, a second tap during closing would cost another heart.
  if (isClosing()) return;
  SoundController::PlaySound("click");
  MainMenuController* menu = MainMenuController::instance;
  if (menu) menu->isChampionEnter = false;
  if (Gameplay* screen = Gameplay::Instance) {
    if (QuestionProgress* question = screen->questionProgress) {
      // The count stops at zero: with 3 hearts the player leaves with 2, with none it stays at 0.
      // The hearts display is refreshed in both cases.
      if (question->lifeNum > 0) question->lifeNum -= 1;
      screen->UpdateChampionHearts();
    }
  }
  GameHelper::CheckDeleteChampion();
  if (menu) menu->GoToScreen(Screens::levels);
  ClosePopUp();
}

}  // namespace marbleth
