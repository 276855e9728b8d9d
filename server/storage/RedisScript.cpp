/*
 * Runs a Lua script by its SHA-1 and falls back to the full text when Redis answers NOSCRIPT. Run
 * does this for one call and RunEach for a batch on one connection; both first take the id from
 * Sha, which loads the script once and keeps the id under mutex_. The kept id is not cleared after
 * a NOSCRIPT, because the EVAL puts the same text back under the same SHA-1 and later EVALSHA
 * calls find it again.
 */
#include "server/storage/RedisScript.h"

#include "server/storage/RedisConnection.h"
#include "server/storage/StorageError.h"

namespace marbleth {

RedisValue RedisScript::Run(RedisClient& client, const std::vector<std::string>& keys,
                            const std::vector<std::string>& args) {
  const std::string sha = Sha(client);
  try {
    return client.Command(Command("EVALSHA", sha, keys, args));
  } catch (const StorageError& error) {
    // NOSCRIPT means the script did not run, so sending it again cannot apply a write twice. After
    // other errors that is not certain, so they go to the caller.
    if (std::string(error.what()).find("NOSCRIPT") == std::string::npos) throw;
  }
  return client.Command(EvalCommand(keys, args));
}

std::vector<RedisValue> RedisScript::RunEach(RedisClient& client, const std::vector<Call>& calls) {
  if (calls.empty()) return {};
  const std::string sha = Sha(client);
  return client.WithConnection([&](RedisConnection& connection) {
    std::vector<std::vector<std::string>> commands;
    commands.reserve(calls.size());
    for (const Call& call : calls)
      commands.push_back(Command("EVALSHA", sha, call.keys, call.args));
    std::vector<RedisValue> replies = connection.Replies(commands);
    // Indexes of the calls to send again; commands is reused for their EVAL forms in the same
    // order. With lost = {1, 3}, again[0] replaces replies[1] and again[1] replaces replies[3], so
    // replies stay aligned with calls.
    std::vector<std::size_t> lost;
    commands.clear();
    for (std::size_t i = 0; i < replies.size(); ++i) {
      if (replies[i].kind == RedisValue::Kind::Error &&
          replies[i].text.find("NOSCRIPT") != std::string::npos) {
        lost.push_back(i);
        commands.push_back(EvalCommand(calls[i].keys, calls[i].args));
      }
    }
    if (!lost.empty()) {
      std::vector<RedisValue> again = connection.Replies(commands);
      for (std::size_t j = 0; j < lost.size(); ++j) replies[lost[j]] = std::move(again[j]);
    }
    return replies;
  });
}

std::vector<std::string> RedisScript::EvalCommand(const std::vector<std::string>& keys,
                                                  const std::vector<std::string>& args) const {
  return Command("EVAL", text_, keys, args);
}

std::string RedisScript::Sha(RedisClient& client) {
  {
    // The lock covers only the look at sha_, so threads do not wait on it while another one is
    // talking to Redis.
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
  // The key count tells Redis where KEYS ends and ARGV begins: keys {a, b} and args {x} give verb,
  // script, 2, a, b, x.
  std::vector<std::string> command{verb, script, std::to_string(keys.size())};
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

}  // namespace marbleth
