#pragma once

namespace marbleth {

class Node;

// The looks of the leaderboards: the screen (template "leaderBoard", which
// the main menu puts into its leaderboard slot), one list row
// ("leaderBoardCell") and the main-menu entry ("leaderBoardButton").
//
// Names on the screen: "globalTab", "localTab", "weekTab", "monthTab",
// "allTimeTab" (each with a "label"), "leaderBoardList" (the scroll view;
// its rows are "leaderBoardCell" nodes), "playerRow" (the pinned row),
// "topIndicator", "bottomIndicator", "leaderBoardNoInternet" with
// "noInternetTitle", "noInternetDescription", "tryAgainButton" /
// "tryAgainText", and "inputBlocker". A row holds "rowBackground",
// "highlight", "placeText", "medalOne", "medalTwo", "medalThree", "flag",
// "nameText" (with its "shine"), "editIcon" and "starsText".
class LeaderBoardView {
 public:
  static constexpr const char* kScreenTemplate = "leaderBoard";
  static constexpr const char* kCellTemplate = "leaderBoardCell";
  static constexpr const char* kButtonTemplate = "leaderBoardButton";

  static void RegisterTemplates();
  static Node* BuildScreen(Node* parent);
  static Node* BuildCell(Node* parent);
  static Node* BuildButton(Node* parent);
};

}  // namespace marbleth
