#pragma once
#include <array>

#include "platform/Math.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "change_language" pop-up: the interface language only (the content
// database stays). A new language reloads the main menu, which opens this
// pop-up once more, now in the new language.
class PopUpChangeLanguage : public PopUp {
 public:
  // The offered languages' entries by interface language index (null where
  // a language is not offered); the current one's face is onButton.
  std::array<Node*, kLanguageCount> imagesLang{};
  Color onButton;
  Color offButton;
  Node* title = nullptr;

  void Start() override;
  // A language tapped: nothing for the current one; otherwise it becomes
  // the interface language and the main menu reloads.
  void LanguageClick(int language);

  // The main menu's start after a language change: clears the run's
  // reminder and opens this pop-up again. Does nothing otherwise.
  static void ReopenAfterLanguageChange();
};

}  // namespace marbleth
