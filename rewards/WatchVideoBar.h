#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "rewards/WatchVideoSteps.h"

namespace marbleth {

class Node;

// The day's progress towards the next watch-video bonus, shown outside the
// pop-up: "done/needed" and a fill that slides in from the left. Shows the
// player record's count whenever it becomes active and when RefreshAll is
// called after a video.
class WatchVideoBar : public Behaviour {
 public:
  Node* videoText = nullptr;
  Node* videoFillAmount = nullptr;  // the fill, inside a masked track
  int currentAmountPrize = 3;
  float currentAmount = 0;
  int currentIndex = 1;
  WatchVideoSteps::Prizes watchVideoPrizes = WatchVideoSteps::kPrizes;

  ~WatchVideoBar() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Locates the day's step and shows it.
  void CheckAmounts();
  // On every bar that is shown.
  static void RefreshAll();

 private:
  void Forget();
  static inline std::vector<WatchVideoBar*> all_;
};

}  // namespace marbleth
