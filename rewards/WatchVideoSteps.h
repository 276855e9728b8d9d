#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace marbleth {

// Where a day's video count stands on the bonus steps.
struct WatchVideoStep {
  int currentAmountPrize = 3;  // videos the step needs
  int currentAmount = 0;       // videos done within it
  int currentIndex = 1;        // 1 to 4
  bool operator==(const WatchVideoStep&) const = default;
};

struct WatchVideoBonus {
  int coins = 0;
  int hints = 0;
  bool operator==(const WatchVideoBonus&) const = default;
};

// The watch-video bonus steps, free of nodes: four steps needing 3, 5, 7
// and 9 videos, walked in a cycle of 24 videos; step i pays 50·i coins and
// i free hints when its last video is watched.
class WatchVideoSteps {
 public:
  using Prizes = std::array<int, 4>;
  static constexpr Prizes kPrizes = {3, 5, 7, 9};
  static constexpr int kCoinsPerVideo = 25;
  static constexpr int kBonusCoinsPerStep = 50;

  // The step of the `videos`-th video of the day: 0-2 are step 1, 3-7
  // step 2, 8-14 step 3, 15-23 step 4, 24 starts step 1 again.
  static WatchVideoStep Locate(int videos, const Prizes& prizes = kPrizes);
  // The bonus of the first step that needs `prize` videos, if any.
  static std::optional<WatchVideoBonus> BonusFor(int prize, const Prizes& prizes = kPrizes);
  // The fill's horizontal offset in a bar `width` wide: -width·(1 - amount/prize).
  static float FillOffset(float width, float amount, int prize);
  // 3a² - 2a³ of a clamped to 0..1.
  static float SmoothStep(float a);
  // The nearest whole number, halves to the even one.
  static int RoundHalfEven(float value);
  // The next midnight UTC after `unixSeconds`.
  static int64_t NextUtcMidnight(int64_t unixSeconds);
};

}  // namespace marbleth
