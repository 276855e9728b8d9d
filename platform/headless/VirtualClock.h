#pragma once
#include <cmath>
#include <cstdint>

#include "platform/IClock.h"

namespace marbleth {

// A device clock that only moves when told to. It keeps nanoseconds, so
// that many short frames add up to the exact time they stand for.
class VirtualClock : public IClock {
 public:
  explicit VirtualClock(int64_t startUnixSeconds = 1767225600 /* 2026-01-01 UTC */)
      : nowNanos_(startUnixSeconds * kNanosPerSecond) {}
  int64_t NowUnixSeconds() const override { return FloorDiv(nowNanos_, kNanosPerSecond); }
  int64_t NowUnixMillis() const override { return FloorDiv(nowNanos_, kNanosPerMilli); }
  int32_t UtcOffsetSeconds() const override { return utcOffset_; }

  void SetNowUnixSeconds(int64_t seconds) { nowNanos_ = seconds * kNanosPerSecond; }
  void AdvanceSeconds(double seconds) { nowNanos_ += std::llround(seconds * 1e9); }
  void SetUtcOffsetSeconds(int32_t offset) { utcOffset_ = offset; }

 private:
  static constexpr int64_t kNanosPerSecond = 1000000000;
  static constexpr int64_t kNanosPerMilli = 1000000;
  static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

  int64_t nowNanos_;
  int32_t utcOffset_ = 0;
};

}  // namespace marbleth
