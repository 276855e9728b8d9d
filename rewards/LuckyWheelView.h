#pragma once

namespace marbleth {

class LuckyWheelButton;
class Node;

// The look of the lucky wheel: the screen (template "luckyWheel", which the
// main menu puts in its wheel slot), the piece template and the wheel's
// entry button.
//
// Screen names: "LuckyWheel" (the controller), "rewardHeader" with
// "rewardImageHeader" and "rewardTextHeader", "wheelFrame" with "wheel"
// (the turning part holding "Piece 1" ... "Piece 8"), "hub" with
// "spinText", and "pointer"; "turnButton" with the variants "spinButton"
// ("spinTextButton") and "watchVideoButton" ("luckyspin_Spin"); "videoSpin"
// with "luckyspin_free_spin_inTimer" and "wheelTimer"; the watch-video strip
// (see WatchVideoView); "imageBlock" above everything.
//
// The wheel is drawn from shapes: each piece is a 45-degree slice of a
// circle in the piece's colour, with its emoji icon and amount near the
// rim. The pointer stands at the top; at rest piece 7 (index 6) is under
// it, and a piece k rests there after a turn to sectorsAngles[k].
class LuckyWheelView {
 public:
  static constexpr const char* kScreenTemplate = "luckyWheel";
  static constexpr const char* kPieceTemplate = "luckyWheelPiece";
  static constexpr float kWheelSize = 900;
  // Above the menu's header and pop-ups, below the scene fader.
  static constexpr int kBlockSortingOrder = 500;

  static void RegisterTemplates();
  static Node* BuildScreen(Node* parent);
  static Node* BuildPiece(Node* parent);
  // The wheel's entry button ("menuWheelButton", 132 square) with its badge
  // ("spinObj", "spinText") and countdown ("menuWheelTimer"); a tap goes to
  // the wheel screen.
  static Node* BuildEntryButton(Node* parent);
  // Makes an existing wheel entry a LuckyWheelButton: the badge and the
  // countdown in pills along its bottom edge.
  static LuckyWheelButton* AddEntryBadge(Node* entry);
};

}  // namespace marbleth
