/*
 * Announces a newly opened level and takes the player to it on the map. Start copies the menu's
 * nextUnlockedLevel into levelProgress and only then lets the menu look for the following one.
 * StartClick works from that copy, because the menu's own pointer may have moved on by the time of
 * the tap.
 */
#include "progression/PopUpNewLevel.h"

#include <string>

#include "core/LevelsDataBase.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"
#include "progression/LevelsScrollRect.h"
#include "progression/MainMenuController.h"

namespace marbleth {

namespace {

// " " and the number (built in two steps: GCC 12 misreads the one-line
// concatenation at -O3 as an overlapping copy).
std::string NumberSuffix(int number) {
  std::string suffix = " ";
  suffix += std::to_string(number);
  return suffix;
}

}  // namespace

void PopUpNewLevel::Start() {
  PopUp::Start();
  MainMenuController* menu = MainMenuController::instance;
  levelProgress = menu ? menu->nextUnlockedLevel : nullptr;
  Languagecontroller::Localize(title, Languagecontroller::new_level_title);
  // Without a menu there is no level, so the name keeps its template text while the other texts
  // are still localized.
  if (levelName && levelName->text() && levelProgress) {
    Text& text = *levelName->text();
    Languagecontroller::Localize(text, Languagecontroller::level_title,
                                 NumberSuffix(levelProgress->levelNum));
    // The number fix runs on the finished text, after the suffix has been joined to the translated
    // title.
    text.SetText(Languagecontroller::FixRTLNumbers(text.text()));
  }
  Languagecontroller::Localize(description1, Languagecontroller::new_level_description1);
  Languagecontroller::Localize(description2, Languagecontroller::new_level_description2);
  Languagecontroller::Localize(buttonText, Languagecontroller::new_level_button);
  if (menu) menu->CheckNextUnlockedLevel();
  if (startButton && startButton->button()) {
    startButton->button()->AddListener([this] { StartClick(); });
  }
}

void PopUpNewLevel::StartClick() {
  if (isClosing()) return;
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  LevelsScrollRect* list = LevelsScrollRect::Instance;
  if (db && list && levelProgress) {
    for (size_t i = 0; i < db->levelProgresses.size(); ++i) {
      // The level is found by address, not by number, and its index is what the list receives: the
      // third element scrolls to 2 whatever its levelNum. If the current database is no longer the
      // one holding this level, nothing matches and the pop-up just closes.
      if (&db->levelProgresses[i] == levelProgress) list->ScrollToLevel(static_cast<int>(i));
    }
  }
  ClosePopUp();
}

}  // namespace marbleth
