#pragma once
#include <cstdint>

#include "platform/Routine.h"
#include "progression/PopUp.h"
#include "rewards/WatchVideoSteps.h"

namespace marbleth {

class Node;

// The "watch_video" pop-up: 25 coins per rewarded video, and the day's
// videos counted towards four bonus steps (3, 5, 7 and 9 videos, paying
// 50·step coins and `step` free hints). A speech bubble by the present
// announces the current step's bonus.
//
// After a video the bar slides one video on over a second while
// blockImage takes the taps; the step's bonus is paid when the bar fills.
// Closing the pop-up during the slide settles it at once, so the bonus is
// never lost.
class PopUpWatchVideo : public PopUp {
 public:
  static constexpr double kBarSeconds = 1;
  static constexpr double kBubbleSeconds = 2;
  static constexpr const char* kFrom = "video_popup";

  WatchVideoSteps::Prizes watchVideoPrizes = WatchVideoSteps::kPrizes;
  Node* videoText = nullptr;
  Node* videoFillAmount = nullptr;
  Node* blockImage = nullptr;
  Node* bubble = nullptr;
  Node* bubbleHintText = nullptr;
  Node* bubbleCoinText = nullptr;
  Node* presentPos = nullptr;
  int currentAmountPrize = 3;
  float currentAmount = 0;
  int currentIndex = 1;
  Node* watch_video_title = nullptr;
  Node* watch_video_description = nullptr;
  Node* watch_video_button = nullptr;  // the button's text
  bool isFirstBubbleActive = true;     // the first bubble plays no click
  Node* watchButton = nullptr;
  Node* presentButton = nullptr;  // a tap shows the bubble again

  void Start() override;
  void ClosePopUp() override;
  void OnDisable() override;

  // Locates the day's step and shows it on the bar.
  void CheckAmounts();
  void BubbleActive();
  void WatchClick();
  // The video paid out: the grant runs at the end of this frame.
  void OnUserEarnedReward();

  // A new day of the video count (the UTC day of the network clock, or of
  // the device clock offline): the count goes back to 0. True when it did.
  static bool DailyReset();
  // The same for the moment `unixSeconds`.
  static bool DailyReset(int64_t unixSeconds);
  // "done/needed" on the text, the fill slid to its share of the bar.
  static void ShowProgress(Node* text, Node* fill, float amount, int prize);

 private:
  void GrantVideo();
  Routine SlideBar(float start, float end);
  void StopSlide(bool showOnScreen);
  void Settle(bool showOnScreen);
  void PayStepBonus(bool flyCoins);

  bool sliding_ = false;
  float slideEnd_ = 0;
  RoutineHandle slide_;
};

}  // namespace marbleth
