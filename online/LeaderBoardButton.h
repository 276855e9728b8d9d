#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// The main-menu entry of the leaderboards. Each time it is shown it takes
// the trophy look (orange "LEADERBOARD") once the player has entered the
// boards, else the green "ENTER" look; a tap opens the leaderboard screen.
class LeaderBoardButton : public Behaviour {
 public:
  static constexpr const char* kLeaderBoardSprite = "1F3C6";  // leaderBoard: trophy
  static constexpr const char* kEnterSprite = "1F6AA";        // enter: door

  Node* icon = nullptr;
  Node* label = nullptr;

  void Awake() override;
  void OnEnable() override;
  // Sets the look from the player record.
  void ShowLook();
};

}  // namespace marbleth
