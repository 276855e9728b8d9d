#pragma once
#include <cstdint>

#include "platform/IClock.h"

namespace marbleth {

// A device clock that only moves when told to.
class VirtualClock : public IClock {
 public:
  explicit VirtualClock(int64_t startUnixSeconds = 1767225600 /* 2026-01-01 UTC */)
      : nowMillis_(startUnixSeconds * 1000) {}
  int64_t NowUnixSeconds() const override { return nowMillis_ / 1000; }
  int64_t NowUnixMillis() const override { return nowMillis_; }
  int32_t UtcOffsetSeconds() const override { return utcOffset_; }

  void SetNowUnixSeconds(int64_t seconds) { nowMillis_ = seconds * 1000; }
  void AdvanceSeconds(double seconds) { nowMillis_ += static_cast<int64_t>(seconds * 1000.0); }
  void SetUtcOffsetSeconds(int32_t offset) { utcOffset_ = offset; }

 private:
  int64_t nowMillis_;
  int32_t utcOffset_ = 0;
};

}  // namespace marbleth
