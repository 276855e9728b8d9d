/*
 * Pins down how numbers are shortened for display: written out with commas below 10,000, then with
 * K, M or B and fewer decimals as they grow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "rewards/ShortNumberFormat.h"

namespace marbleth {
namespace {

TEST(ShortNumberFormatTest, EveryRowOfTheTableAndItsEdges) {
  // Rounding never moves a value to the next unit: 999,999 gives 1000K, not 1M. Negative numbers
  // are not shortened, and commas return from 1,000B on.
  const std::pair<int64_t, std::string> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {9999, "9,999"},
      {-5, "-5"},
      {-12345, "-12,345"},
      {10000, "10K"},
      {12000, "12K"},
      {12500, "12.5K"},
      {12345, "12.35K"},  // halves go away from zero
      {12344, "12.34K"},
      {99999, "100K"},
      {100000, "100K"},
      {123456, "123.5K"},
      {999999, "1000K"},
      {1000000, "1M"},
      {1234567, "1.235M"},
      {99999999, "100M"},
      {100000000, "100M"},
      {123456789, "123.5M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {2500000000, "2.5B"},
      {100000000000, "100B"},
      {123456789012, "123.5B"},
      {1000000000000, "1,000B"},
      {1234567890123, "1,235B"},
  };
  for (const auto& [n, text] : cases) {
    EXPECT_EQ(ShortNumberFormat::ConvertToShortFormatNum(n), text) << n;
  }
}

TEST(ShortNumberFormatTest, ExtremesDoNotOverflow) {
  // The smallest int64_t has no positive counterpart, so simply negating it would overflow. The
  // largest is 9,223,372,036.85 billion and rounds up to end in 037B.
  EXPECT_EQ(ShortNumberFormat::ConvertToShortFormatNum(std::numeric_limits<int64_t>::min()),
            "-9,223,372,036,854,775,808");
  EXPECT_EQ(ShortNumberFormat::ConvertToShortFormatNum(std::numeric_limits<int64_t>::max()),
            "9,223,372,037B");
}

}  // namespace
}  // namespace marbleth
