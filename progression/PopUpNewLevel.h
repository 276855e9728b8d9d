#pragma once
#include "progression/PopUp.h"

namespace marbleth {

class Node;
struct LevelProgress;

// "new_level_open": a level was just unlocked by stars. It names the level
// (MainMenuController::nextUnlockedLevel when it opens, which it then moves
// on) and its button scrolls the level map to it.
class PopUpNewLevel : public PopUp {
 public:
  LevelProgress* levelProgress = nullptr;

  Node* title = nullptr;
  Node* levelName = nullptr;
  Node* description1 = nullptr;
  Node* description2 = nullptr;
  Node* buttonText = nullptr;
  Node* startButton = nullptr;

  void Start() override;
  void StartClick();
};

}  // namespace marbleth
