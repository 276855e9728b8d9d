#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// The level map screen (`Screens::levels`): its entries to the lucky wheel,
// the leaderboards and the champion quiz above the level list, and the
// pop-ups the map shows when it comes into view (a reminder reward, a
// completed level, a level just unlocked by stars). Reachable as Instance
// while the main menu is loaded.
class LevelsScreen : public Behaviour {
 public:
  static inline LevelsScreen* Instance = nullptr;

  bool isScreenLoaded = false;
  Node* championMenu = nullptr;
  Node* leaderBoardMenu = nullptr;
  Node* luckyWheelMenu = nullptr;

  ~LevelsScreen() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void LuckyWheelClick();
  void LeaderBoardClick();
  void ChampionClick();

 private:
  void OpenWaitingPopUps();
};

}  // namespace marbleth
