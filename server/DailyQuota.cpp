#include "server/DailyQuota.h"

namespace marbleth {

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;

std::int64_t UtcDay(std::int64_t unixNow) {
  return unixNow >= 0 ? unixNow / kDay : (unixNow - kDay + 1) / kDay;
}
}  // namespace

bool DailyQuota::Take(const std::string& key, std::int64_t unixNow) {
  if (perDay_ <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::int64_t today = UtcDay(unixNow);
  if (today != day_ || counts_.size() >= kMaxKeys) {
    day_ = today;
    counts_.clear();
  }
  int& count = counts_[key];
  if (count >= perDay_) return false;
  ++count;
  return true;
}

std::int64_t DailyQuota::SecondsToNextDay(std::int64_t unixNow) {
  return (UtcDay(unixNow) + 1) * kDay - unixNow;
}

}  // namespace marbleth
