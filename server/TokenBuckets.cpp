#include "server/TokenBuckets.h"

#include <algorithm>

namespace marbleth {

TokenBuckets::TokenBuckets(int capacity, Clock::duration period)
    : capacity_(std::max(1, capacity)),
      rate_(capacity_ / std::chrono::duration<double>(period).count()) {}

double TokenBuckets::Refilled(const Bucket& bucket, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
  return std::min(capacity_, bucket.tokens + std::max(0.0, seconds) * rate_);
}

std::optional<TokenBuckets::Clock::duration> TokenBuckets::Take(const std::string& key,
                                                                Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (buckets_.size() >= kPruneAt) DropFull(now);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{capacity_, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    bucket.tokens = Refilled(bucket, now);
    bucket.updated = now;
  }
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return std::nullopt;
  }
  const double wait = (1.0 - bucket.tokens) / rate_;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
}

void TokenBuckets::DropFull(Clock::time_point now) {
  // A full bucket is the same as none.
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    it = Refilled(it->second, now) >= capacity_ ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace marbleth
