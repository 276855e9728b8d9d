#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marbleth {

// A count per key (a client address) that starts again each UTC day: at
// most `perDay` takes a day for one key. Kept in memory: a restart forgives
// the day so far, which only ever errs for the client. At most kMaxKeys keys
// are tracked; past that the day's counts start again. Thread-safe.
class DailyQuota {
 public:
  static constexpr std::size_t kMaxKeys = 200'000;

  // `perDay` 0: no limit.
  explicit DailyQuota(int perDay) : perDay_(perDay) {}

  // Counts one for `key` on the UTC day of `unixNow`; false (counting
  // nothing) when the key has had its `perDay` that day.
  bool Take(const std::string& key, std::int64_t unixNow);

  // Seconds from `unixNow` to the next UTC midnight, when counts start again.
  static std::int64_t SecondsToNextDay(std::int64_t unixNow);

 private:
  const int perDay_;
  std::mutex mutex_;
  std::int64_t day_ = 0;                         // guarded by mutex_
  std::unordered_map<std::string, int> counts_;  // guarded by mutex_
};

}  // namespace marbleth
