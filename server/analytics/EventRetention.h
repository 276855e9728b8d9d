#pragma once
#include <cstdint>
#include <mutex>
#include <string>

namespace marbleth {

class EventStore;

// Keeps raw events for `keepDays` days: the events of a UTC day before the
// cutoff day (the day `keepDays` days before now) are rolled up into daily
// counts. Runs when the cutoff day has moved since the last run (so at most
// once a day, and at the first call after a start to catch up); a call
// while another is rolling up returns at once.
class EventRetention {
 public:
  EventRetention(EventStore& store, int keepDays) : store_(store), keepDays_(keepDays) {}

  // The first day kept raw at `unixNow`.
  std::string CutoffDay(std::int64_t unixNow) const;
  void Tick(std::int64_t unixNow);

 private:
  EventStore& store_;
  const int keepDays_;
  std::mutex mutex_;
  std::string rolledBefore_;  // guarded by mutex_; the cutoff of the last run
};

}  // namespace marbleth
