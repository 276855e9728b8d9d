#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "server/storage/RedisConnection.h"

namespace marbleth {

// The Redis stores' way to the server: a pool of blocking connections, one
// per calling thread at a time (a thread takes an idle connection or opens
// a new one, and gives it back when done), so the stores are safe to call
// from several threads at once. Every key the stores use starts with
// `prefix`, so several deployments (or test runs) can share one server.
class RedisClient {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{2000};

  // Connects once and pings, so a wrong address fails here with a clear
  // StorageError rather than on the first request.
  RedisClient(std::string host, int port,
              std::string prefix = "mb:", std::chrono::milliseconds timeout = kDefaultTimeout);

  // One command on a pooled connection.
  RedisValue Command(const std::vector<std::string>& args);

  // Runs `fn(RedisConnection&)` on one connection for commands that must
  // share it (WATCH ... EXEC). A connection whose use ended in an exception
  // is closed rather than pooled, so no WATCH or MULTI state leaks.
  template <class Fn>
  auto WithConnection(Fn&& fn) {
    std::unique_ptr<RedisConnection> connection = Acquire();
    try {
      if constexpr (std::is_void_v<decltype(fn(*connection))>) {
        fn(*connection);
        Release(std::move(connection));
      } else {
        auto result = fn(*connection);
        Release(std::move(connection));
        return result;
      }
    } catch (...) {
      // A connection that broke on the wire most likely means the server
      // went away (a restart), so the idle ones are stale too: drop them
      // rather than fail one request for each.
      if (connection && connection->Broken()) DropIdle();
      throw;
    }
  }

  // `prefix` + `name`.
  std::string Key(const std::string& name) const { return prefix_ + name; }

  const std::string& Address() const { return address_; }

 private:
  std::unique_ptr<RedisConnection> Acquire();
  void Release(std::unique_ptr<RedisConnection> connection);
  void DropIdle();

  std::string host_;
  int port_;
  std::string prefix_;
  std::chrono::milliseconds timeout_;
  std::string address_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace marbleth
