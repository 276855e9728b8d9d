#pragma once

namespace marbleth {

class Node;

// The look of the question screen, for now its board: two tile rows in the
// tile area, the keyboard grid (fixed column count), the bottom group with
// the two undo buttons, the heart bar, lucky-wheel and video buttons, the
// back and share buttons and the rating strip of a solved question, and the
// full-screen input blocker drawn above everything. Builds the Gameplay
// controller on its root and fills its element fields.
//
// Node names follow the controller's fields: "gamePlay", "mainGameTransform",
// "tileMainParent", "tileRow0", "tileRow1", "keyboardParents",
// "bottomButtons", "stepBack", "removeAllSelection", "vipLifeObject",
// "luckyWheelButton", "videoButton", "back", "shareLink", "rateUsBack",
// "imageBlock"; a key is "keyCell" holding "letter" with its "label"; a tile
// is "tile", a separator's text "specialCharacter".
class GameplayView {
 public:
  static constexpr const char* kTemplate = "gamePlay";
  static constexpr const char* kTileTemplate = "gamePlayTile";
  static constexpr const char* kSpecialCharacterTemplate = "gamePlaySpecialCharacter";
  static constexpr const char* kKeyTemplate = "gamePlayKey";
  static constexpr float kTileSize = 100;  // a normal tile, in design units

  // Registers the screen and the tile, separator and key templates.
  static void RegisterTemplates();
  // Builds the screen under `parent` (registering the small templates the
  // controller instantiates) and returns its root.
  static Node* Build(Node* parent);

  static Node* BuildTile(Node* parent);
  static Node* BuildSpecialCharacter(Node* parent);
  static Node* BuildKey(Node* parent);
};

}  // namespace marbleth
