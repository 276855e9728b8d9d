#include "server/storage/RedisLeaderboardStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

constexpr std::size_t kTieDigits = 20;

// KEYS: rows, world, seq. ARGV: player, negated score, country, row JSON,
// country key prefix. The old row leaves both orders; the tie number is
// kept when the score is unchanged.
constexpr const char* kPutScript = R"lua(
local rows, world, seq = KEYS[1], KEYS[2], KEYS[3]
local player, score, country, row, countryPrefix = ARGV[1], ARGV[2], ARGV[3], ARGV[4], ARGV[5]
local tie
local old = redis.call('HGET', rows, player)
if old then
  local oldTie = string.sub(old, 1, 20)
  local oldMember = oldTie .. player
  local oldScore = redis.call('ZSCORE', world, oldMember)
  local oldCountry = cjson.decode(string.sub(old, 21)).country
  redis.call('ZREM', world, oldMember)
  if oldCountry ~= '' then redis.call('ZREM', countryPrefix .. oldCountry, oldMember) end
  if oldScore and tonumber(oldScore) == tonumber(score) then tie = oldTie end
end
if not tie then tie = string.format('%020d', redis.call('INCR', seq)) end
local member = tie .. player
redis.call('HSET', rows, player, tie .. row)
redis.call('ZADD', world, score, member)
if country ~= '' then redis.call('ZADD', countryPrefix .. country, score, member) end
return 1
)lua";

// KEYS: order, rows. ARGV: count. Player and stored row of the best
// `count`, as one flat list: player, row, player, row, ...
constexpr const char* kTopScript = R"lua(
local members = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1)
local out = {}
for i, member in ipairs(members) do
  local player = string.sub(member, 21)
  out[2 * i - 1] = player
  out[2 * i] = redis.call('HGET', KEYS[2], player) or ''
end
return out
)lua";

// KEYS: rows, order. ARGV: player. The place, or -1.
constexpr const char* kPlaceScript = R"lua(
local row = redis.call('HGET', KEYS[1], ARGV[1])
if not row then return -1 end
local rank = redis.call('ZRANK', KEYS[2], string.sub(row, 1, 20) .. ARGV[1])
if not rank then return -1 end
return rank
)lua";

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

std::vector<std::string> RedisLeaderboardStore::PutCommand(const LeaderboardKey& key,
                                                           const LeaderboardEntry& entry) const {
  return {"EVAL",
          kPutScript,
          "3",
          BoardKey(key, "rows"),
          BoardKey(key, "world"),
          BoardKey(key, "seq"),
          entry.playerId,
          std::to_string(-entry.score),
          entry.country,
          RowJson(entry),
          BoardKey(key, "country:")};
}

void RedisLeaderboardStore::Put(const LeaderboardKey& key, const LeaderboardEntry& entry) {
  CheckKey(key);
  CheckEntry(entry);
  client_.Command(PutCommand(key, entry));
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

std::vector<LeaderboardEntry> RedisLeaderboardStore::Top(const LeaderboardKey& key,
                                                         std::size_t limit,
                                                         const std::string& country) {
  CheckKey(key);
  std::vector<LeaderboardEntry> rows;
  if (limit == 0) return rows;
  RedisValue reply =
      client_.Command({"EVAL", kTopScript, "2", OrderKey(key, country), BoardKey(key, "rows"),
                       std::to_string(std::min(limit, kMaxCount))});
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
  RedisValue reply = client_.Command(
      {"EVAL", kPlaceScript, "2", BoardKey(key, "rows"), OrderKey(key, country), playerId});
  return reply.integer;
}

}  // namespace marbleth
