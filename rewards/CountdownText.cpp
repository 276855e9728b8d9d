#include "rewards/CountdownText.h"

#include <cstdio>

namespace marbleth {

std::string CountdownText::Format(int64_t remainingSeconds) {
  if (remainingSeconds < 0) remainingSeconds = 0;
  const long long hours = remainingSeconds / 3600;
  const int minutes = static_cast<int>((remainingSeconds / 60) % 60);
  const int seconds = static_cast<int>(remainingSeconds % 60);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02d:%02d", hours, minutes, seconds);
  return buffer;
}

}  // namespace marbleth
