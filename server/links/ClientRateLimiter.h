#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marbleth {

struct HttpRequest;

// Counts requests per client address in fixed windows: at most `limit` in
// each `window`. Thread-safe. Old windows are dropped as the table grows,
// so a flood of addresses cannot grow it without bound.
class ClientRateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  ClientRateLimiter(int limit, Clock::duration window) : limit_(limit), window_(window) {}

  // Counts one request from `address` at `now`; false when it is over the
  // limit (the request is then not counted).
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

  // Whom to count `req` against: its peer address, or behind a proxy named
  // in --trusted-proxy the client address that proxy forwarded. Any other
  // peer's X-Forwarded-For is ignored: a client could write anything there.
  static std::string ClientOf(const HttpRequest& req);

 private:
  struct Window {
    Clock::time_point start;
    int count = 0;
  };
  void DropExpired(Clock::time_point now);

  static constexpr std::size_t kPruneAt = 10'000;
  const int limit_;
  const Clock::duration window_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace marbleth
