/*
 * Shows the day's video progress and keeps a shared list of bars, so that one RefreshAll call
 * redraws those on screen. A bar joins the list on its first enable and leaves it only when
 * destroyed, which is why RefreshAll asks each bar whether it is active.
 */
#include "rewards/WatchVideoBar.h"

#include <algorithm>
#include <cmath>

#include "content/GameData.h"
#include "platform/Node.h"
#include "rewards/PopUpWatchVideo.h"

namespace marbleth {

WatchVideoBar::~WatchVideoBar() {
  Forget();
}

void WatchVideoBar::OnEnable() {
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
  // The reset comes first, so that CheckAmounts reads the count it leaves behind.
  PopUpWatchVideo::DailyReset();
  CheckAmounts();
}

void WatchVideoBar::OnDestroy() {
  Forget();
}

void WatchVideoBar::Forget() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
}

void WatchVideoBar::CheckAmounts() {
  const WatchVideoStep step =
      WatchVideoSteps::Locate(GameData::Instance().watchVideoAmount, watchVideoPrizes);
  currentAmountPrize = step.currentAmountPrize;
  currentAmount = static_cast<float>(step.currentAmount);
  currentIndex = step.currentIndex;
  PopUpWatchVideo::ShowProgress(videoText, videoFillAmount, currentAmount, currentAmountPrize);
}

void WatchVideoBar::RefreshAll() {
  // Loops over a copy, so that a bar joining or leaving all_ meanwhile cannot invalidate the
  // iteration.
  const auto bars = all_;
  for (WatchVideoBar* bar : bars) {
    if (bar->IsActiveAndEnabled()) bar->CheckAmounts();
  }
}

}  // namespace marbleth
