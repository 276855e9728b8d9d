/*
 * Feeds frame times to a ticker and checks that one call ticks at most once and that time beyond
 * the second is lost.
 */
#include <gtest/gtest.h>

#include "platform/SecondTicker.h"

namespace marbleth {
namespace {

TEST(SecondTickerTest, TicksOnceAWholeSecondHasGatheredAndDropsTheRest) {
  SecondTicker ticker;
  int ticks = 0;
  ticker.onTick = [&] { ++ticks; };
  for (int i = 0; i < 59; ++i) EXPECT_FALSE(ticker.Advance(1.f / 60.f));
  EXPECT_TRUE(ticker.Advance(1.f / 60.f)) << "60 frames of 1/60 s make a second";
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(ticker.elapsed(), 0);

  EXPECT_TRUE(ticker.Advance(2.5f)) << "a long frame ticks once";
  EXPECT_EQ(ticker.elapsed(), 0) << "and its remainder is dropped";
  EXPECT_FALSE(ticker.Advance(0.9f));
  ticker.Reset();
  // Without the reset, 0.9 + 0.9 would have passed a second and ticked.
  EXPECT_FALSE(ticker.Advance(0.9f));
  EXPECT_EQ(ticker.ticks(), 2);
}

}  // namespace
}  // namespace marbleth
