#include "server/storage/RedisScript.h"

#include "server/storage/StorageError.h"

namespace marbleth {

RedisValue RedisScript::Run(RedisClient& client, const std::vector<std::string>& keys,
                            const std::vector<std::string>& args) {
  const std::string sha = Sha(client);
  try {
    return client.Command(Command("EVALSHA", sha, keys, args));
  } catch (const StorageError& error) {
    if (std::string(error.what()).find("NOSCRIPT") == std::string::npos) throw;
  }
  return client.Command(EvalCommand(keys, args));
}

std::vector<std::string> RedisScript::EvalCommand(const std::vector<std::string>& keys,
                                                  const std::vector<std::string>& args) const {
  return Command("EVAL", text_, keys, args);
}

std::string RedisScript::Sha(RedisClient& client) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sha_.empty()) return sha_;
  }
  // Loading twice from two threads is harmless: the SHA-1 is the same.
  RedisValue loaded = client.Command({"SCRIPT", "LOAD", text_});
  if (loaded.kind != RedisValue::Kind::Text || loaded.text.empty()) {
    throw StorageError("redis: SCRIPT LOAD gave no script id");
  }
  std::lock_guard<std::mutex> lock(mutex_);
  sha_ = loaded.text;
  return sha_;
}

std::vector<std::string> RedisScript::Command(const std::string& verb, const std::string& script,
                                              const std::vector<std::string>& keys,
                                              const std::vector<std::string>& args) {
  std::vector<std::string> command{verb, script, std::to_string(keys.size())};
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

}  // namespace marbleth
