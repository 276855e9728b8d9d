/*
 * Checks the seeded generator that makes test runs repeatable: equal seeds give equal draws,
 * ranges leave out their upper bound, and one fixed seed gives fixed numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/SeededRandom.h"

namespace marbleth {
namespace {

std::vector<int> Draws(SeededRandom& random, int count, int min, int max) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(random.Range(min, max));
  return out;
}

TEST(SeededRandomTest, SameSeedSameSequence) {
  SeededRandom a(42);
  SeededRandom b(42);
  EXPECT_EQ(Draws(a, 50, 0, 1000), Draws(b, 50, 0, 1000));
  a.Reseed(42);
  SeededRandom c(42);
  EXPECT_EQ(Draws(a, 50, -5, 5), Draws(c, 50, -5, 5));
  // Both generators are in the same state here, so the different upper bound alone must change the
  // results.
  EXPECT_NE(Draws(a, 50, 0, 1000), Draws(c, 50, 0, 1001));
}

TEST(SeededRandomTest, RangeStaysInBoundsAndHitsEveryValue) {
  SeededRandom random(1);
  std::vector<int> hits(7, 0);
  for (int i = 0; i < 7000; ++i) {
    const int v = random.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    ++hits[static_cast<size_t>(v + 3)];
  }
  // 7000 draws over 7 values average 1000 each; 800 leaves room for chance.
  for (int h : hits) EXPECT_GT(h, 800);
  // An empty or reversed range returns its minimum.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  // This span is 4294967295, more than an int can hold.
  const int wide = random.Range(-2147483647 - 1, 2147483647);
  EXPECT_LT(wide, 2147483647);
  for (int i = 0; i < 1000; ++i) {
    const double v = random.Value();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST(SeededRandomTest, SequenceIsTheSameOnEveryPlatform) {
  // The raw mt19937 output is fixed by the standard; the range mapping is
  // ours, so these values hold for every standard library.
  SeededRandom random(5489u);
  EXPECT_EQ(Draws(random, 8, 0, 10), (std::vector<int>{2, 2, 4, 5, 4, 1, 9, 5}));
}

}  // namespace
}  // namespace marbleth
