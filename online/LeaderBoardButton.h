#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// The look of the main-menu entry of the leaderboards: always the trophy,
// the boards' icon on every screen; each time it is shown, an orange
// "LEADERBOARD" once the player has entered the boards, else a green
// "ENTER". The entry's button itself belongs to whoever builds it; `label`
// may be null.
class LeaderBoardButton : public Behaviour {
 public:
  static constexpr const char* kLeaderBoardSprite = "1F3C6";  // trophy

  Node* icon = nullptr;
  Node* label = nullptr;

  void OnEnable() override;
  // Sets the look from the player record.
  void ShowLook();
};

}  // namespace marbleth
