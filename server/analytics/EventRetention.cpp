#include "server/analytics/EventRetention.h"

#include "server/analytics/EventBatch.h"
#include "server/analytics/EventStore.h"

namespace marbleth {

std::string EventRetention::CutoffDay(std::int64_t unixNow) const {
  return EventBatch::UtcDay(unixNow - std::int64_t{keepDays_} * 24 * 60 * 60);
}

void EventRetention::Tick(std::int64_t unixNow) {
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  const std::string cutoff = CutoffDay(unixNow);
  if (cutoff <= rolledBefore_) return;
  store_.RollUpBefore(cutoff, EventBatch::UtcDay(unixNow));
  rolledBefore_ = cutoff;
}

}  // namespace marbleth
