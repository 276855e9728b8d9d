#pragma once
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// "quit_champion": asked by the back press during an open champion
// question. Quitting costs the quiz one heart (shared by all its
// questions), drops a quiz marked for deletion and goes to the level map.
class PopUpQuitChampion : public PopUp {
 public:
  Node* champions_quiz_are_you_sure_title = nullptr;
  Node* champions_quiz_are_you_sure_subtitle = nullptr;
  Node* champions_quiz_are_you_sure_button = nullptr;  // the label
  Node* quitButton = nullptr;

  void Start() override;
  void QuitChampion();
};

}  // namespace marbleth
