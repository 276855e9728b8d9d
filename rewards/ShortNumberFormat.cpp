#include "rewards/ShortNumberFormat.h"

#include <array>

namespace marbleth {

namespace {

struct Row {
  int64_t below;  // first value past this row
  int64_t divisor;
  int decimals;
  const char* suffix;
};

constexpr int64_t kThousand = 1000;
constexpr int64_t kMillion = 1000 * kThousand;
constexpr int64_t kBillion = 1000 * kMillion;

// Rows between 10,000 and 10^12, first match wins.
constexpr std::array<Row, 6> kRows = {{
    {100 * kThousand, kThousand, 2, "K"},
    {kMillion, kThousand, 1, "K"},
    {100 * kMillion, kMillion, 3, "M"},
    {kBillion, kMillion, 1, "M"},
    {100 * kBillion, kBillion, 3, "B"},
    {1000 * kBillion, kBillion, 1, "B"},
}};

int64_t PowerOfTen(int exponent) {
  int64_t p = 1;
  for (int i = 0; i < exponent; ++i) p *= 10;
  return p;
}

// n / divisor with `decimals` decimals, rounded half away from zero, as a
// whole number of 10^-decimals units (n >= 0).
int64_t RoundedScaled(int64_t n, int64_t divisor, int decimals) {
  const int64_t scale = PowerOfTen(decimals);
  const int64_t whole = n / divisor;
  const int64_t rest = (n % divisor) * scale;  // < divisor * 1000, no overflow
  int64_t scaled = whole * scale + rest / divisor;
  if ((rest % divisor) * 2 >= divisor) ++scaled;
  return scaled;
}

// "12.5" from 1250 with 2 decimals; trailing zeros and a bare point dropped.
std::string WithDecimals(int64_t scaled, int decimals) {
  const int64_t scale = PowerOfTen(decimals);
  std::string text = std::to_string(scaled / scale);
  std::string fraction = std::to_string(scaled % scale);
  fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace

std::string ShortNumberFormat::GroupedWhole(int64_t n) {
  const bool negative = n < 0;
  // Unsigned so that the smallest int64 keeps its magnitude.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string ShortNumberFormat::ConvertToShortFormatNum(int64_t n) {
  if (n < 10 * kThousand) return GroupedWhole(n);
  for (const Row& row : kRows) {
    if (n < row.below) {
      return WithDecimals(RoundedScaled(n, row.divisor, row.decimals), row.decimals) + row.suffix;
    }
  }
  return GroupedWhole(RoundedScaled(n, kBillion, 0)) + "B";
}

}  // namespace marbleth
