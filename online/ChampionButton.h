#pragma once
#include "online/ConnectivityRecheck.h"
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// The champion quiz's entry on the level map. Refreshes itself each time it
// is shown (InitButton):
// - locked (stars below GetStarsAmountToFinish()): the badge shows the star
//   count to reach;
// - open with no quiz: the enter label;
// - a quiz under way: the badge shows "solved/total" over a progress bar,
//   and a click goes straight to its next question (isNeedToEnterGame);
// - a finished quiz whose prize waits: the champion screen opens at the
//   end of the frame, which hands the prize out.
// A click needs the network clock (the quiz day is a UTC day of network
// time): without it the connectivity is looked at again first, and only
// when that finds no network time does it open "no_internet" (and nothing
// else).
class ChampionButton : public Behaviour {
 public:
  // The live entry, or null (the champion screen refreshes it at day end).
  static inline ChampionButton* Instance = nullptr;

  Node* starBG = nullptr;                     // the badge
  Node* EnterText = nullptr;                  // the enter label's pill
  Node* progressFill = nullptr;               // full-width bar inside a masked track
  Node* starsToUnlockChampionText = nullptr;  // the badge's text
  Node* champions_quiz_unlock_enter = nullptr;
  bool isNeedToEnterGame = false;

  ~ChampionButton() override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void InitButton();
  void ButtonClick();

 private:
  // The click once the connectivity state is fresh.
  void Enter();
  void ShowBadge(bool badge);
  void SetBadgeText(const std::string& text);
  void MoveProgress(float share);

  // A click waiting for the connectivity check is not doubled.
  ConnectivityRecheck recheck_;
};

}  // namespace marbleth
