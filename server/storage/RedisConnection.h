#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "server/storage/RedisValue.h"

struct redisContext;

namespace marbleth {

// One blocking connection to a Redis server (hiredis). Not thread-safe: one
// thread uses it at a time (RedisClient hands them out). Once a call has
// failed on the wire, the connection is broken and must be dropped.
class RedisConnection {
 public:
  // Connects with `timeout` for the connect and for every later reply.
  // Throws StorageError when the server cannot be reached.
  RedisConnection(const std::string& host, int port, std::chrono::milliseconds timeout);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Sends one command, each argument as binary-safe bytes (values never
  // become part of the command's syntax), and waits for its reply. Throws
  // StorageError on a wire failure (the connection is then broken) and on an
  // error reply (the connection stays usable).
  RedisValue Command(const std::vector<std::string>& args);

  // Sends every command before reading any reply (one round trip), then
  // reads all the replies. Failures as for Command; an error reply is thrown
  // only after every reply has been read, so the connection stays in step.
  std::vector<RedisValue> Pipeline(const std::vector<std::vector<std::string>>& commands);

  // Pipeline that gives error replies back as values (Kind::Error) instead
  // of throwing them; throws only on a wire failure.
  std::vector<RedisValue> Replies(const std::vector<std::vector<std::string>>& commands);

  bool Broken() const { return broken_; }

 private:
  [[noreturn]] void FailWire(const char* what);

  redisContext* context_ = nullptr;
  bool broken_ = false;
  std::string address_;
};

}  // namespace marbleth
