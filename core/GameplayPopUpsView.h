#pragma once

namespace marbleth {

class Node;

// The looks of the question screen's two pop-ups: a centred panel (at most
// 960 wide) over the background dimmed to 60 % black, the title in the
// accent colour.
//
// "out_of_hearts": the heart count "hearthAmountText", the countdown
// "hearthTimer", the refill button "refillButton" with its price
// "refillCostText", the video button "videoButton" and a close button.
// "level_completed": the present "presentAnim", the strip "levelStrip", the
// claim panel "claim" with "coinAmount" and the buttons "claimButton"
// (caption "claimAmountMultipyText") and "noThanksButton".
class GameplayPopUpsView {
 public:
  static constexpr const char* kOutOfHearts = "out_of_hearts";
  static constexpr const char* kLevelCompleted = "level_completed";

  static void RegisterTemplates();
  static Node* BuildOutOfHearts(Node* parent);
  static Node* BuildLevelCompleted(Node* parent);
};

}  // namespace marbleth
