#pragma once
#include <cstdint>

namespace marbleth {

// Device clock. Moments are Unix seconds; the UTC offset converts them to the
// device's local time (used for scheduling local notifications).
class IClock {
 public:
  virtual ~IClock() = default;
  // Device "now" in Unix seconds (UTC).
  virtual int64_t NowUnixSeconds() const = 0;
  // Device "now" in Unix milliseconds (UTC).
  virtual int64_t NowUnixMillis() const = 0;
  // Offset of device local time from UTC, in seconds (e.g. +7200 for UTC+2).
  virtual int32_t UtcOffsetSeconds() const = 0;
};

}  // namespace marbleth
