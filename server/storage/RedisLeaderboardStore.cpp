#include "server/storage/RedisLeaderboardStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/storage/RedisScript.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

constexpr std::size_t kTieDigits = 20;

// KEYS: rows, world, seq. ARGV: player, negated score, country, row JSON,
// country key prefix. The old row leaves both orders; the tie number is
// kept when the score is unchanged.
RedisScript& PutScript() {
  static RedisScript script(R"lua(
local rows, world, seq = KEYS[1], KEYS[2], KEYS[3]
local player, score, country, row, countryPrefix = ARGV[1], ARGV[2], ARGV[3], ARGV[4], ARGV[5]
local tie
local old = redis.call('HGET', rows, player)
if old then
  local oldTie = string.sub(old, 1, 20)
  local oldMember = oldTie .. player
  local oldRow = cjson.decode(string.sub(old, 21))
  redis.call('ZREM', world, oldMember)
  if oldRow.country ~= '' then redis.call('ZREM', countryPrefix .. oldRow.country, oldMember) end
  if tonumber(oldRow.score) == -tonumber(score) then tie = oldTie end
end
if not tie then tie = string.format('%020d', redis.call('INCR', seq)) end
local member = tie .. player
redis.call('HSET', rows, player, tie .. row)
redis.call('ZADD', world, score, member)
if country ~= '' then redis.call('ZADD', countryPrefix .. country, score, member) end
return 1
)lua");
  return script;
}

// KEYS: order, rows. ARGV: count. Player and stored row of the best
// `count`, as one flat list: player, row, player, row, ... The rows come
// by HMGET, a thousand at a time (Lua's unpack has a limit).
RedisScript& TopScript() {
  static RedisScript script(R"lua(
local members = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1)
local players = {}
for i, member in ipairs(members) do players[i] = string.sub(member, 21) end
local out = {}
for first = 1, #players, 1000 do
  local last = math.min(first + 999, #players)
  local rows = redis.call('HMGET', KEYS[2], unpack(players, first, last))
  for j = 1, #rows do
    local i = first + j - 1
    out[2 * i - 1] = players[i]
    out[2 * i] = rows[j] or ''
  end
end
return out
)lua");
  return script;
}

// KEYS: rows, order. ARGV: player. The place, or -1.
RedisScript& PlaceScript() {
  static RedisScript script(R"lua(
local row = redis.call('HGET', KEYS[1], ARGV[1])
if not row then return -1 end
local rank = redis.call('ZRANK', KEYS[2], string.sub(row, 1, 20) .. ARGV[1])
if not rank then return -1 end
return rank
)lua");
  return script;
}

// Lua turns larger counts into floating-point text that ZRANGE refuses.
constexpr std::size_t kMaxCount = std::size_t{1} << 31;

std::string RowJson(const LeaderboardEntry& entry) {
  nlohmann::json row{{"country", entry.country},
                     {"metadata", entry.metadata},
                     {"name", entry.name},
                     {"score", entry.score}};
  return row.dump();
}

LeaderboardEntry ParseRow(const std::string& player, const std::string& stored) {
  if (stored.size() <= kTieDigits) throw StorageError("redis: damaged leaderboard row");
  auto row = nlohmann::json::parse(stored.substr(kTieDigits), nullptr, false);
  try {
    return LeaderboardEntry{player, row.at("score").get<std::int64_t>(),
                            row.at("country").get<std::string>(), row.at("name").get<std::string>(),
                            row.at("metadata").get<std::string>()};
  } catch (const nlohmann::json::exception&) {
    throw StorageError("redis: damaged leaderboard row of " + player);
  }
}

}  // namespace

std::string RedisLeaderboardStore::BoardKey(const LeaderboardKey& key,
                                            const std::string& part) const {
  return client_.Key("lb:{" + key.board + "|" + key.period + "}:" + part);
}

std::string RedisLeaderboardStore::OrderKey(const LeaderboardKey& key,
                                            const std::string& country) const {
  return country.empty() ? BoardKey(key, "world") : BoardKey(key, "country:" + country);
}

RedisScript::Call RedisLeaderboardStore::PutCall(const LeaderboardKey& key,
                                                 const LeaderboardEntry& entry) const {
  return RedisScript::Call{{BoardKey(key, "rows"), BoardKey(key, "world"), BoardKey(key, "seq")},
                           {entry.playerId, std::to_string(-entry.score), entry.country,
                            RowJson(entry), BoardKey(key, "country:")}};
}

std::vector<std::string> RedisLeaderboardStore::PutCommand(const LeaderboardKey& key,
                                                           const LeaderboardEntry& entry) const {
  RedisScript::Call call = PutCall(key, entry);
  return PutScript().EvalCommand(call.keys, call.args);
}

void RedisLeaderboardStore::Put(const LeaderboardKey& key, const LeaderboardEntry& entry) {
  CheckKey(key);
  CheckEntry(entry);
  RedisScript::Call call = PutCall(key, entry);
  PutScript().Run(client_, call.keys, call.args);
}

void RedisLeaderboardStore::PutMany(const LeaderboardKey& key,
                                    const std::vector<LeaderboardEntry>& entries) {
  CheckKey(key);
  for (const auto& entry : entries) CheckEntry(entry);
  constexpr std::size_t kPerRoundTrip = 1000;
  client_.WithConnection([&](RedisConnection& connection) {
    std::vector<std::vector<std::string>> commands;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      commands.push_back(PutCommand(key, entries[i]));
      if (commands.size() == kPerRoundTrip || i + 1 == entries.size()) {
        connection.Pipeline(commands);
        commands.clear();
      }
    }
  });
}

std::vector<std::exception_ptr> RedisLeaderboardStore::PutEach(
    const std::vector<LeaderboardWrite>& writes) {
  std::vector<std::exception_ptr> results(writes.size());
  std::vector<RedisScript::Call> calls;
  std::vector<std::size_t> sent;  // index in `writes` of each call
  for (std::size_t i = 0; i < writes.size(); ++i) {
    try {
      CheckKey(writes[i].key);
      CheckEntry(writes[i].entry);
      calls.push_back(PutCall(writes[i].key, writes[i].entry));
      sent.push_back(i);
    } catch (...) {
      results[i] = std::current_exception();
    }
  }
  try {
    std::vector<RedisValue> replies = PutScript().RunEach(client_, calls);
    for (std::size_t j = 0; j < sent.size(); ++j) {
      if (replies[j].kind == RedisValue::Kind::Error) {
        results[sent[j]] = std::make_exception_ptr(
            StorageError("redis " + client_.Address() + ": leaderboard write: " + replies[j].text));
      }
    }
  } catch (...) {
    for (std::size_t index : sent) results[index] = std::current_exception();
  }
  return results;
}

std::vector<LeaderboardEntry> RedisLeaderboardStore::Top(const LeaderboardKey& key,
                                                         std::size_t limit,
                                                         const std::string& country) {
  CheckKey(key);
  std::vector<LeaderboardEntry> rows;
  if (limit == 0) return rows;
  RedisValue reply = TopScript().Run(client_, {OrderKey(key, country), BoardKey(key, "rows")},
                                     {std::to_string(std::min(limit, kMaxCount))});
  const auto& flat = reply.elements;
  rows.reserve(flat.size() / 2);
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
    rows.push_back(ParseRow(flat[i].text, flat[i + 1].text));
  }
  return rows;
}

std::int64_t RedisLeaderboardStore::PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                                            const std::string& country) {
  CheckKey(key);
  RedisValue reply =
      PlaceScript().Run(client_, {BoardKey(key, "rows"), OrderKey(key, country)}, {playerId});
  return reply.integer;
}

}  // namespace marbleth
