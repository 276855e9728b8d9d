#pragma once
#include <array>

#include "platform/Math.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "languages" pop-up: the choice of the content database (the puzzle
// language). Choosing a database also switches the interface to its
// language (the numbers coincide).
//
// From settings (isFromSettings, with tap-outside closing): the current
// database is preselected, the exit button shows, and a confirmed change
// reloads the loading scene. On a first start (opened by the loader, which
// has no pop-up manager): the interface language is preselected (English
// when it has no content database) and the confirm button continues the
// loader's start-up.
class PopUpLanguages : public PopUp {
 public:
  // The entries by content database number (null where none exists). Each
  // entry is a button whose face shows buttonGray / buttonGreen and whose
  // third child, the line under the name, lineGray / lineGreen.
  std::array<Node*, kLanguageCount> countryImages{};
  Color buttonGray;
  Color buttonGreen;
  Color lineGray;
  Color lineGreen;
  Node* exitButton = nullptr;
  Node* okButton = nullptr;
  Node* title = nullptr;
  Node* okText = nullptr;
  bool isFromSettings = false;
  int currentDataClick = 0;

  void Start() override;
  // An entry tapped: it becomes the selection.
  void LangButton(int dataBase);
  // The confirm button.
  void OkButton();

  // The loader's hook on a first start: the pop-up over the loading screen,
  // or the loader's own choice when there is no "languages" look.
  static void OpenOnLoader();
  // Makes OpenOnLoader the loader's languages hook.
  static void InstallLoaderHook();

 private:
  int Preselection() const;
  void ShowSelected(int dataBase, bool selected);
};

}  // namespace marbleth
