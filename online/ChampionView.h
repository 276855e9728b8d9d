#pragma once

namespace marbleth {

class ChampionButton;
class Node;

// The look of the champion quiz: the screen (template "championQuiz",
// which the main menu puts in its champion slot), the "quit_champion"
// pop-up, and the badge of the level map's champion entry.
//
// Screen names: "ChampionQuiz" (the controller); "safeAreaTop" (the title
// band) with "champions_quiz_title"; "lockScreen" with
// "champions_quiz_locked_description", "lockStars" ("starsToUnlockChampionText"),
// "champions_quiz_locked_info" and "keepPlayingButton"; "enterScreen" with
// "champions_quiz_unlock_description" and "enterButton"; "doneScreen" with
// "champions_quiz_complete_description", "timerPill" ("timer"),
// "champions_quiz_complete_info", "buyButton" ("buyAmontText"),
// "champions_quiz_complete_or_watch_video" and "championVideoButton"
// ("championVideoText").
class ChampionView {
 public:
  static constexpr const char* kScreenTemplate = "championQuiz";
  static constexpr const char* kQuitTemplate = "quit_champion";

  // Registers the looks not registered yet.
  static void RegisterTemplates();
  static Node* BuildScreen(Node* parent);
  static Node* BuildQuitChampion(Node* parent);
  // Makes the level map's champion entry a ChampionButton: the star badge
  // with its progress bar ("starBG", "championProgressFill",
  // "championStarsText") and the enter label ("championEnterText").
  static ChampionButton* AddEntryBadge(Node* entry);
};

}  // namespace marbleth
