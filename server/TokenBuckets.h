#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace marbleth {

// One token bucket per key: each holds up to `capacity` tokens, refilled
// evenly at `capacity` per `period`, and each request takes one. A client
// may so send a burst of `capacity` at once, then one per period/capacity.
// Thread-safe. Buckets that have filled up again are forgotten as the
// table grows, so a flood of keys cannot grow it without bound.
class TokenBuckets {
 public:
  using Clock = std::chrono::steady_clock;

  TokenBuckets(int capacity, Clock::duration period);

  // Takes a token from `key`'s bucket. Nothing when it had one; otherwise
  // how long until it has (the request is then not counted).
  std::optional<Clock::duration> Take(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };
  double Refilled(const Bucket& bucket, Clock::time_point now) const;
  void DropFull(Clock::time_point now);

  static constexpr std::size_t kPruneAt = 50'000;
  const double capacity_;
  // Tokens added per second.
  const double rate_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace marbleth
