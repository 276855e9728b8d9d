#pragma once

namespace marbleth {

class Node;

// The look of the question screen, built as one node tree on the reference
// stage (1080 x 1920 units):
//
// - header: the heading "levelNum", the level's "progressBar" (fill
//   "progressFill", count "levelProgresText") and the "back" button;
// - "mainGameTransform" between header and bottom group: the heart bar
//   "vipLifeObject" (fill, count "viplifeNum", captions
//   "hearts_next_life_vip" / "vipLifeFull", countdown "vipLifeTimer"), the
//   "luckyWheelButton" and "videoButton", the clue panel "imageParent"
//   ("emojiText", "categoryText"), the tile area "tileMainParent" with
//   rows "tileRow0" and "tileRow1", the keyboard grid "keyboardParents",
//   and what a solve shows: the next-level line "toUnlockObject", the
//   present bar "present" ("presentFill", "presentShine"), "buttonsOne"
//   with "next", and "shareLink";
// - "bottomButtons": "stepBack", "hint" (badges "hintFree" / "hintCoin"),
//   "removeAllSelection";
// - overlays, bottom to top: "bigImageBackground", "celebImageShine",
//   "imageDark", "presentAnim", "coin" in "coinAnimPos", the claim panel
//   "claim" ("claimButtons": "claimButton", "noThanksButton"), the rating
//   strips "rateUsBack" / "rateUsNext", "shareToast", "imageToSkip", and
//   the input blocker "imageBlock" above everything.
//
// A key is "keyCell" holding "letter" with its "label", its colour "mark"
// (check mark or dot) and "strike" (grey key); the key's accessible name
// says its letter and state in words. The try's outcome goes to
// "announcement", a polite live region. A tile is "tile", a separator's text "specialCharacter",
// the finger hint "finger". Builds the Gameplay controller on the root and fills its element
// fields.
class GameplayView {
 public:
  static constexpr const char* kTemplate = "gamePlay";
  static constexpr const char* kTileTemplate = "gamePlayTile";
  static constexpr const char* kSpecialCharacterTemplate = "gamePlaySpecialCharacter";
  static constexpr const char* kKeyTemplate = "gamePlayKey";
  static constexpr const char* kFingerTemplate = "gamePlayFinger";
  static constexpr const char* kFingerDownTemplate = "gamePlayFingerDown";
  static constexpr float kTileSize = 100;  // a normal tile, in design units
  static constexpr float kHeaderHeight = 260;
  static constexpr float kBottomHeight = 260;

  // Registers the screen and the tile, separator, key and finger templates.
  static void RegisterTemplates();
  // Builds the screen under `parent` (registering the small templates the
  // controller instantiates) and returns its root.
  static Node* Build(Node* parent);

  static Node* BuildTile(Node* parent);
  static Node* BuildSpecialCharacter(Node* parent);
  static Node* BuildKey(Node* parent);
  static Node* BuildFinger(Node* parent);
  static Node* BuildFingerDown(Node* parent);
};

}  // namespace marbleth
