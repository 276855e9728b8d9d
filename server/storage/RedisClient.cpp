/*
 * Lends pooled connections to callers and takes them back afterwards. The constructor pings
 * through the same path as later commands, so its connection becomes the first idle one. `mutex_`
 * guards only the idle list; a borrowed connection belongs to one caller until it is released.
 */
#include "server/storage/RedisClient.h"

#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

// Idle connections kept beyond this are closed; busy ones are not limited
// (the HTTP worker pool bounds how many threads call at once).
constexpr std::size_t kMaxIdle = 32;

}  // namespace

RedisClient::RedisClient(std::string host, int port, std::string prefix,
                         std::chrono::milliseconds timeout)
    : host_(std::move(host)),
      port_(port),
      prefix_(std::move(prefix)),
      timeout_(timeout),
      address_(host_ + ":" + std::to_string(port_)) {
  RedisValue pong = Command({"PING"});
  if (pong.text != "PONG") throw StorageError("redis " + address_ + ": unexpected PING reply");
}

RedisValue RedisClient::Command(const std::vector<std::string>& args) {
  return WithConnection([&](RedisConnection& connection) { return connection.Command(args); });
}

std::unique_ptr<RedisConnection> RedisClient::Acquire() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<RedisConnection> connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  // Connecting can block for as long as the time-out, so it happens after the lock is released.
  return std::make_unique<RedisConnection>(host_, port_, timeout_);
}

void RedisClient::Release(std::unique_ptr<RedisConnection> connection) {
  if (connection->Broken()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(connection));
}

void RedisClient::DropIdle() {
  // Declared outside the locked block, so the old connections are closed only once the mutex is
  // free.
  std::vector<std::unique_ptr<RedisConnection>> stale;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stale.swap(idle_);
  }
}

}  // namespace marbleth
