/*
 * Covers the arithmetic behind the watch-video rewards without any scene: finding the step for a
 * count of videos, the bonus of a step, the position of the bar, rounding, and the next midnight
 * in UTC.
 */
#include <gtest/gtest.h>

#include "rewards/WatchVideoSteps.h"

namespace marbleth {
namespace {

// The steps take 3, 5, 7 and 9 videos, 24 together. A result holds the step's size, the videos
// done in it and its number from 1: 14 - 3 - 5 leaves 6, so {7, 6, 3}. 51 is 3 past two cycles, so
// {5, 0, 2}. A negative count is treated as 0.
TEST(WatchVideoStepsTest, TheCycleOfTwentyFourVideosWalksTheFourSteps) {
  const struct {
    int videos;
    WatchVideoStep step;
  } cases[] = {
      {0, {3, 0, 1}},  {2, {3, 2, 1}},  {3, {5, 0, 2}},  {7, {5, 4, 2}},
      {8, {7, 0, 3}},  {14, {7, 6, 3}}, {15, {9, 0, 4}}, {23, {9, 8, 4}},
      {24, {3, 0, 1}}, {25, {3, 1, 1}}, {51, {5, 0, 2}}, {-1, {3, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(WatchVideoSteps::Locate(c.videos), c.step) << c.videos;
}

// The bonus is looked up by the size of a step, not by its number, so a size that no step has,
// such as 4, gives no value.
TEST(WatchVideoStepsTest, EachStepPaysFiftyCoinsAndOneHintPerStepNumber) {
  EXPECT_EQ(WatchVideoSteps::BonusFor(3), (WatchVideoBonus{50, 1}));
  EXPECT_EQ(WatchVideoSteps::BonusFor(5), (WatchVideoBonus{100, 2}));
  EXPECT_EQ(WatchVideoSteps::BonusFor(7), (WatchVideoBonus{150, 3}));
  EXPECT_EQ(WatchVideoSteps::BonusFor(9), (WatchVideoBonus{200, 4}));
  EXPECT_FALSE(WatchVideoSteps::BonusFor(4).has_value());
  // With two steps of the same size the first one's bonus is paid.
  EXPECT_EQ(WatchVideoSteps::BonusFor(3, {3, 3, 7, 9}), (WatchVideoBonus{50, 1}));
}

TEST(WatchVideoStepsTest, BarFillRoundingAndMidnight) {
  // The offset is the width times (done / size - 1): 1.5 of 3 gives 600 * -0.5 = -300, and a full
  // bar rests at 0.
  EXPECT_FLOAT_EQ(WatchVideoSteps::FillOffset(600, 0, 3), -600.f);
  EXPECT_FLOAT_EQ(WatchVideoSteps::FillOffset(600, 1.5f, 3), -300.f);
  EXPECT_FLOAT_EQ(WatchVideoSteps::FillOffset(600, 3, 3), 0.f);
  EXPECT_FLOAT_EQ(WatchVideoSteps::SmoothStep(0.5f), 0.5f);
  // Input beyond 1 is clamped, so the curve does not run past its end.
  EXPECT_FLOAT_EQ(WatchVideoSteps::SmoothStep(2), 1.f);
  EXPECT_EQ(WatchVideoSteps::RoundHalfEven(2.5f), 2);
  EXPECT_EQ(WatchVideoSteps::RoundHalfEven(3.5f), 4);
  EXPECT_EQ(WatchVideoSteps::RoundHalfEven(2.9999f), 3);
  constexpr int64_t kMidnight = 1767225600;  // 2026-01-01 00:00 UTC
  // The result lies strictly later: at midnight itself it is the following one, a whole day away.
  EXPECT_EQ(WatchVideoSteps::NextUtcMidnight(kMidnight), kMidnight + 86400);
  EXPECT_EQ(WatchVideoSteps::NextUtcMidnight(kMidnight - 1), kMidnight);
}

}  // namespace
}  // namespace marbleth
