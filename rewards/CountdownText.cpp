/*
 * Turns a number of seconds into clock text.
 */
#include "rewards/CountdownText.h"

#include <cstdio>

namespace marbleth {

std::string CountdownText::Format(int64_t remainingSeconds) {
  if (remainingSeconds < 0) remainingSeconds = 0;
  // For 90061 seconds: 25 hours wrap to 1, 1501 minutes wrap to 1, and 1 second remains, giving
  // 01:01:01.
  const int hours = static_cast<int>((remainingSeconds / 3600) % 24);
  const int minutes = static_cast<int>((remainingSeconds / 60) % 60);
  const int seconds = static_cast<int>(remainingSeconds % 60);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
  return buffer;
}

}  // namespace marbleth
