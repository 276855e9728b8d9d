#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace marbleth {

class Node;
struct LevelProgress;

// One cell of the level map: the level's title, the first question's clue,
// and its state (progress bar with a count, done with a check mark, or
// locked with its star threshold and coin price). The cell only draws; a
// tap goes to LevelsScrollRect::LevelClick.
class LevelCell : public Behaviour {
 public:
  static constexpr float kDimmedAlpha = 127.f / 255.f;
  static constexpr float kStarIconX = 16.9f;  // star beside a two-digit threshold
  static constexpr float kMinTitleSize = 45;
  static constexpr float kMinLockedTitleSize = 18;

  Node* emojiText = nullptr;
  Vec2 clueCentre;          // where the clue's box is centred (its anchored position)
  Node* bgImage = nullptr;  // the cell's face; it takes the tap
  Node* levelText = nullptr;
  Node* progressionObject = nullptr;
  Node* progressFill = nullptr;  // slides left inside its masked bar
  Node* icon = nullptr;
  Node* progressionText = nullptr;
  Node* lockObject = nullptr;
  Node* starTransform = nullptr;
  Node* starAmount = nullptr;
  Node* vip = nullptr;
  Node* coins = nullptr;
  Node* coinsAmount = nullptr;
  // The level shown; owned by the player record.
  LevelProgress* levelProgress = nullptr;

  // Stores the level and draws the cell.
  void ConfigureCell(LevelProgress* level);
  void LoadCell();

 private:
  void ShowProgress(bool done);
  void ShowLocked();
};

}  // namespace marbleth
