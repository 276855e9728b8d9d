#pragma once
#include <cstdint>

namespace marbleth {

// One question whose hearts are refilling. The pair (id, topicId) identifies
// the question (0, 0 for champion questions). Plain data; fields in stored order.
struct HeartNotificationObject {
  int id = 0;
  int topicId = 0;
  // Unix seconds when all of the question's hearts are back.
  int64_t timeToSend = 0;
  // The pending hearts notification stands for this entry.
  bool isCurrentNotification = false;

  bool operator==(const HeartNotificationObject&) const = default;
};

}  // namespace marbleth
