#pragma once
#include <cstdint>
#include <limits>
#include <string>

namespace marbleth {

// One return-reminder bonus. Plain data; fields in stored order.
struct RetentionNotificationObject {
  static constexpr int64_t kNotScheduled = std::numeric_limits<int64_t>::max();

  std::string notificationName;
  int bonusCoins = 0;
  // Can be earned again.
  bool isRepeat = false;
  // Due, waiting for the collect pop-up.
  bool isNeedToTake = false;
  // Paid and never due again.
  bool isTookBonus = false;
  // Unix seconds from when it is due; kNotScheduled until then.
  int64_t timeToTake = kNotScheduled;

  bool operator==(const RetentionNotificationObject&) const = default;
};

}  // namespace marbleth
