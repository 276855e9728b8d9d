#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "progression/Screens.h"

namespace marbleth {

class Animator;
class Node;
struct KeyEvent;
struct LevelProgress;

// The main menu: one full screen at a time out of `Screens`, switched
// behind a short fade, a top bar with the settings button (level map) or
// the back button (every other screen), and the store overlay. One per
// main-menu scene: a second live copy destroys itself.
//
// Screen switches take effect at the end of the frame: GoToScreen hides the
// current screen at once and shows the new one then, so a screen may switch
// away from itself inside its own button handler.
//
// Coins of rewards opened but never paid (GameData::rewardCoinsDue, left by
// a run that ended before their claim) are paid when the menu is created,
// saved at once and shown on the coin counters.
//
// The Escape key (the browser's back gesture arrives as one) closes the
// visible pop-up if it can be closed, and otherwise presses the top bar's
// back button when it is shown.
class MainMenuController : public Behaviour {
 public:
  static inline MainMenuController* instance = nullptr;
  static constexpr const char* kFadeTrigger = "fade";
  static constexpr const char* kBackKey = "Escape";

  std::array<Node*, kScreenCount> gameScreens{};
  Node* topBarBack = nullptr;
  Node* topBarSettings = nullptr;
  Node* storeScreen = nullptr;
  int currentScreen = static_cast<int>(Screens::levels);
  int lastScreen = static_cast<int>(Screens::levels);
  int currentLevelIndex = 0;
  int currentCelebIndex = 0;
  LevelProgress* nextUnlockedLevel = nullptr;
  bool isNewLevelOpen = false;
  bool canOpenRateUsMenu = true;
  bool canOpenRateUsGamePlay = true;
  bool isOutOfHeartsOpen = false;
  bool isChampionEnter = false;
  // The full-screen fade overlay (an image that catches touches while the
  // "fade" clip plays and lets them through at its end) and its animator.
  Node* fadeScreen = nullptr;
  Animator* fadeScreenAnimator = nullptr;
  // Flying coins and stars: templates, their targets and the root canvas.
  std::string flyingCoinTemplate;
  std::string flyingStarTemplate;
  Node* coinAnimTarget = nullptr;
  Node* starAnimTarget = nullptr;
  Node* mainCanvas = nullptr;
  // One-shot listeners run by the next back press.
  std::vector<std::function<void()>> backClickEvent;

  ~MainMenuController() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void GoToScreen(Screens screen);
  void BackClick();
  void OpenStore();
  void CloseStore();
  // Refreshes every coin counter in the scene.
  void UpdateCoins();
  void SoundClick();

  // Every locked level of the current database whose star threshold the
  // database's stars have reached becomes open.
  void DefenceFromUnopendLevels();
  // nextUnlockedLevel = the first locked level of the current database, in
  // list order, or null.
  void CheckNextUnlockedLevel();

  Screens screen() const { return static_cast<Screens>(currentScreen); }
  // Steps run once when the menu starts, after its own set-up (the
  // language check, the level repair, the leaderboard update).
  std::vector<std::function<void()>> onMenuStart;

 private:
  void PayRewardsLeftDue();
  void ShowTopBarFor(Screens screen);
  void ShowScreenNow(Screens screen);
  void BackFromQuestion();
  bool ChampionQuestionMayQuit() const;
  void OnKey(const KeyEvent& event);

  int keyListener_ = 0;
};

}  // namespace marbleth
