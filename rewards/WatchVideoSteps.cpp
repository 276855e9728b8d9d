/*
 * Does the arithmetic behind the bar, the pop-up and the countdown, with no state of its own.
 */
#include "rewards/WatchVideoSteps.h"

#include <algorithm>
#include <cmath>

namespace marbleth {

WatchVideoStep WatchVideoSteps::Locate(int videos, const Prizes& prizes) {
  int cycle = 0;
  for (int prize : prizes) cycle += std::max(prize, 0);
  WatchVideoStep step;
  if (cycle <= 0) return step;
  // The remainder is below the cycle's total, so the loop below ends within one pass. With 10
  // videos, 10 - 3 = 7 and 7 - 5 = 2, and 2 < 7 gives step 3 at 2 of 7.
  int n = std::max(videos, 0) % cycle;
  for (size_t i = 0;; i = (i + 1) % prizes.size()) {
    if (n < prizes[i]) {
      step.currentAmountPrize = prizes[i];
      step.currentAmount = n;
      step.currentIndex = static_cast<int>(i) + 1;
      return step;
    }
    n -= std::max(prizes[i], 0);
  }
}

std::optional<WatchVideoBonus> WatchVideoSteps::BonusFor(int prize, const Prizes& prizes) {
  for (size_t i = 0; i < prizes.size(); ++i) {
    if (prizes[i] == prize) {
      const int step = static_cast<int>(i) + 1;
      return WatchVideoBonus{kBonusCoinsPerStep * step, step};
    }
  }
  return std::nullopt;
}

float WatchVideoSteps::FillOffset(float width, float amount, int prize) {
  if (prize <= 0) return 0;
  // At 1 of 3 in a bar 760 wide this is about -507; at 3 of 3 it is 0.
  return -width * (1 - amount / static_cast<float>(prize));
}

float WatchVideoSteps::SmoothStep(float a) {
  a = std::clamp(a, 0.f, 1.f);
  return 3 * a * a - 2 * a * a * a;
}

int WatchVideoSteps::RoundHalfEven(float value) {
  return static_cast<int>(
      std::nearbyint(value));  // the default rounding mode rounds halves to even
}

int64_t WatchVideoSteps::NextUtcMidnight(int64_t unixSeconds) {
  int64_t sinceMidnight = unixSeconds % 86400;
  // C++ keeps the sign of the dividend, so times before 1970 need lifting. Exactly at midnight the
  // result is a full day later: 86400 gives 172800.
  if (sinceMidnight < 0) sinceMidnight += 86400;
  return unixSeconds - sinceMidnight + 86400;
}

}  // namespace marbleth
