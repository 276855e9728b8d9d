#pragma once
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace marbleth {

// A redis-server of the test's own on a free loopback port, with nothing
// saved to disk; stopped when destroyed (and killed by the kernel should the
// test process die first).
class RedisTestServer {
 public:
  // The server shared by this test process, started on first use. Nothing
  // when redis-server is not on PATH; `why` then says so.
  static RedisTestServer* Shared(std::string* why);

  // The redis-server binary found on PATH, if any.
  static std::optional<std::string> FindBinary();

  // Starts `binary`; throws std::runtime_error when it does not answer PING.
  explicit RedisTestServer(const std::string& binary);
  ~RedisTestServer();
  RedisTestServer(const RedisTestServer&) = delete;
  RedisTestServer& operator=(const RedisTestServer&) = delete;

  int Port() const { return port_; }
  // "127.0.0.1:<port>", the storage address of this server.
  std::string Address() const;
  // Removes every key, between tests.
  void Flush() const;

 private:
  bool TryStart(const std::string& binary, int port);
  bool WaitForPing() const;
  void Stop();

  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace marbleth
