/*
 * Decides whether an address may make one more request in its current window, and picks the
 * address to count.
 */
#include "server/links/ClientRateLimiter.h"

#include "server/http/HttpRequest.h"

namespace marbleth {

bool ClientRateLimiter::Allow(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Must precede the lookup: erasing entries afterwards could leave w dangling.
  if (windows_.size() >= kPruneAt) DropExpired(now);
  Window& w = windows_[address];
  // A zero count marks an entry just created by operator[], whose start means nothing yet.
  if (w.count == 0 || now - w.start >= window_) {
    w.start = now;
    w.count = 0;
  }
  if (w.count >= limit_) return false;
  ++w.count;
  return true;
}

void ClientRateLimiter::DropExpired(Clock::time_point now) {
  for (auto it = windows_.begin(); it != windows_.end();) {
    it = now - it->second.start >= window_ ? windows_.erase(it) : std::next(it);
  }
}

std::string ClientRateLimiter::ClientOf(const HttpRequest& req) {
  const bool fromLoopback = req.clientAddress == "::1" || req.clientAddress.rfind("127.", 0) == 0 ||
                            req.clientAddress.rfind("::ffff:127.", 0) == 0;
  std::string forwarded = req.Header("X-Forwarded-For");
  if (!fromLoopback || forwarded.empty()) return req.clientAddress;
  // Without a comma, npos + 1 wraps to 0 and the whole header is taken; "a, b" gives "b" after
  // trimming.
  std::string last = forwarded.substr(forwarded.rfind(',') + 1);
  last.erase(0, last.find_first_not_of(' '));
  last.erase(last.find_last_not_of(' ') + 1);
  return last.empty() ? req.clientAddress : last;
}

}  // namespace marbleth
