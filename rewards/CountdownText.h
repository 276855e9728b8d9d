#pragma once
#include <cstdint>
#include <string>

namespace marbleth {

// The "HH:MM:SS" text of a countdown's remaining time. The hours are the
// whole hours left, so a day or more shows in full (25 hours as 25:00:00,
// longer than 99 hours with more digits); a remaining time at or below 0
// shows 00:00:00.
class CountdownText {
 public:
  static std::string Format(int64_t remainingSeconds);
};

}  // namespace marbleth
