#pragma once
#include "platform/IClock.h"

namespace marbleth {

// The browser's clock (Date.now) and its time-zone offset.
class WebClock : public IClock {
 public:
  int64_t NowUnixSeconds() const override;
  int64_t NowUnixMillis() const override;
  int32_t UtcOffsetSeconds() const override;
};

}  // namespace marbleth
