#pragma once
#include <cstdint>

namespace marbleth {

// A moment with the UTC offset it is seen in (the device's local time, or
// offset 0 for UTC). The Unix-seconds value does not depend on the offset.
struct DateTimeOffset {
  int64_t unixSeconds = 0;
  int32_t offsetSeconds = 0;

  // Calendar fields of the moment as seen at its offset.
  int Year() const;
  int Month() const;      // 1..12
  int Day() const;        // 1..31
  int DayOfYear() const;  // 1..366
  // Seconds since midnight at its offset.
  int SecondsOfDay() const;

  bool operator==(const DateTimeOffset&) const = default;
};

}  // namespace marbleth
