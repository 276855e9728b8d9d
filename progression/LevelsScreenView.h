#pragma once

namespace marbleth {

class Node;

// The look of the level map and its pop-ups.
//
// "levels" (the screen, root "levelMap", with LevelsScreen and
// LevelsScrollRect): the entries "luckyWheelEntry", "leaderBoardEntry",
// "championEntry"; the list viewport "levelList" with its content
// "levelListContent"; "imageBlock" (takes every tap while the list scrolls
// by itself); "tutorialFingerParent" (the tutorial's dimmer).
//
// "levelCell" (LevelCell): "bgImage" (the face, with the button),
// "emojiText", "levelText", "vip", "progressionObject" with "progressBar",
// "progressFill", "icon" and "progressionText", "lockObject" with
// "lockIcon", "starAmount" and "starTransform", "coins" with "coinIcon" and
// "coinsAmount".
//
// "fingerPointer": the tutorial finger.
// "level_unlocked" (PopUpLevelUnlocked) and "new_level_open" (PopUpNewLevel).
class LevelsScreenView {
 public:
  static constexpr const char* kScreenTemplate = "levels";
  static constexpr const char* kUnlockTemplate = "level_unlocked";
  static constexpr const char* kNewLevelTemplate = "new_level_open";
  static constexpr float kEntryRowHeight = 304;  // above the list, below the header
  // Below the list: the row of the floating invitation button, which would
  // otherwise cover the prices and locks of the cells scrolled under it.
  static constexpr float kFooterHeight = 266;

  static void RegisterTemplates();
  static Node* BuildScreen(Node* parent);
  static Node* BuildCell(Node* parent);
  static Node* BuildFinger(Node* parent);
  static Node* BuildLevelUnlocked(Node* parent);
  static Node* BuildNewLevel(Node* parent);
};

}  // namespace marbleth
