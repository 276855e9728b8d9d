#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/RedisClient.h"

namespace marbleth {

// A Lua script run by its SHA-1 (EVALSHA), so each call sends only its keys
// and arguments rather than the script's text, and Redis need not hash the
// text again. The script is loaded on first use; when Redis has lost it (a
// restart, SCRIPT FLUSH) the call goes once as EVAL, which loads it again.
// Thread-safe.
class RedisScript {
 public:
  // `text` is a string literal (it outlives the object).
  explicit RedisScript(const char* text) : text_(text) {}

  // Runs the script with `keys` and `args` on one pooled connection.
  RedisValue Run(RedisClient& client, const std::vector<std::string>& keys,
                 const std::vector<std::string>& args);

  // One run of the script: its keys and arguments.
  struct Call {
    std::vector<std::string> keys;
    std::vector<std::string> args;
  };

  // Runs the script once per call, in order, on one pooled connection and
  // in one round trip (a second one, as EVAL, for calls Redis no longer
  // had the script for). Gives one reply per call; a call that failed in
  // Redis gives its error reply (Kind::Error). Throws StorageError when the
  // connection fails.
  std::vector<RedisValue> RunEach(RedisClient& client, const std::vector<Call>& calls);

  // The EVAL command of the script, for pipelines (which cannot retry).
  std::vector<std::string> EvalCommand(const std::vector<std::string>& keys,
                                       const std::vector<std::string>& args) const;

 private:
  std::string Sha(RedisClient& client);
  static std::vector<std::string> Command(const std::string& verb, const std::string& script,
                                          const std::vector<std::string>& keys,
                                          const std::vector<std::string>& args);

  const char* text_;
  std::mutex mutex_;
  std::string sha_;  // guarded by mutex_; "" until loaded
};

}  // namespace marbleth
