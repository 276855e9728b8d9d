#pragma once
#include <cstdint>
#include <string>

namespace marbleth {

// The short form of counts shown on counters and wheel pieces: whole numbers
// with group separators below 10,000 ("9,999"), then thousands ("12.5K",
// "123.5K"), millions ("1.235M", "123.5M") and billions ("2.5B",
// "1,234B"). Decimals are rounded to the nearest shown value (halves away
// from zero) and trailing zeros dropped.
class ShortNumberFormat {
 public:
  static std::string ConvertToShortFormatNum(int64_t n);
  // "1,234,567"; negative numbers keep their sign.
  static std::string GroupedWhole(int64_t n);
};

}  // namespace marbleth
