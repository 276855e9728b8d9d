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
  return req.client.empty() ? req.clientAddress : req.client;
}

}  // namespace marbleth
