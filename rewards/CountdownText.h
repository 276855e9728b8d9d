#pragma once
#include <cstdint>
#include <string>

namespace marbleth {

// The "HH:MM:SS" text of a countdown's remaining time. The hours are those
// of the last day begun (whole days drop: 25 hours show as 01:00:00); a
// remaining time at or below 0 shows 00:00:00.
class CountdownText {
 public:
  static std::string Format(int64_t remainingSeconds);
};

}  // namespace marbleth
