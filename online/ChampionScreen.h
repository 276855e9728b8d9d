#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace marbleth {

class Button;
class Node;
struct LevelsDataBase;

// The champion quiz screen (`Screens::championQuiz`). Each time it is shown
// it picks one of three views:
// - lockScreen while the current database's stars are below
//   GetStarsAmountToFinish() (the count to reach is shown);
// - doneScreen while a quiz record exists: the countdown to the next
//   00:00 UTC of network time, the extra quiz for coins and the
//   one-question quiz for a video. A prize that waits (needsToTakePrize) is
//   handed out here exactly once: the "level_completed" pop-up, except for
//   a quiz a video paid for; a quiz of a day that has ended then goes;
// - enterScreen otherwise: the day's free quiz.
// When the countdown runs out on screen, the screen leaves (the menu's back
// action), drops the quiz and refreshes the entry button.
class ChampionScreen : public Behaviour {
 public:
  static inline ChampionScreen* Instance = nullptr;
  // The title band's colour while the screen shows, and when it goes.
  static constexpr Color kTopShown = {0.52156866f, 0.8039216f, 0.91764706f, 1};
  static constexpr Color kTopHidden = {0.20784314f, 0.38431373f, 0.8f, 1};

  Node* champions_quiz_title = nullptr;
  Node* champions_quiz_locked_description = nullptr;
  Node* champions_quiz_locked_info = nullptr;
  Node* champions_quiz_locked_button = nullptr;
  Node* champions_quiz_unlock_description = nullptr;
  Node* champions_quiz_unlock_enter = nullptr;
  Node* champions_quiz_complete_description = nullptr;
  Node* champions_quiz_complete_info = nullptr;
  Node* champions_quiz_complete_or_watch_video = nullptr;
  Node* watchVideoButton = nullptr;  // the video button's label
  Node* buyAmontText = nullptr;
  Node* lockScreen = nullptr;
  Node* enterScreen = nullptr;
  Node* doneScreen = nullptr;
  Node* safeAreaTop = nullptr;
  Node* starsToUnlockChampionText = nullptr;
  Node* timer = nullptr;
  float fontSize = 96;
  int64_t currentTime = 0;  // network Unix seconds
  int64_t endDay = 0;       // the next 00:00 UTC
  float oneSec = 0;
  bool isTimerOn = false;

  ~ChampionScreen() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update(float dt) override;

  // Recomputes the countdown from the network now. Without network time
  // the countdown waits (a device clock moved forward must not end the
  // quiz day early); the next fetch calls this again.
  void TakeInternetTime();
  void EnterClick();
  void BuyButton();
  void Video(Button& button);
  void OnUserEarnReward();
  void OnRewardedAdsFail() {}
  void KeepPlayingClick();

 private:
  // Hands out the prize the quiz owes (once) and drops a quiz marked for
  // deletion; true when the quiz is gone.
  bool HandOutPrize(LevelsDataBase& db);
  void ShowView(Node* view);
  void LocalizeTexts();
  void WriteTimer();
  void DayOver();
  void StopListening();

  int timeListener_ = 0;
};

}  // namespace marbleth
