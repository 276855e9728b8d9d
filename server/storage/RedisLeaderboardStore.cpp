#include "server/storage/RedisLeaderboardStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/storage/RedisScript.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

constexpr std::size_t kTieDigits = 20;

// Functions the board scripts share.
//   newVersion(key): sets the board's version key to a new value: the next
//     one, or, when the key is missing (a new board, or Redis lost it), one
//     taken from the clock, so it never repeats a value a server may still
//     hold rows for.
//   currentVersion(key): the version as text, made when missing.
//   appendBest(out, order, rows, count): appends player, row, player, row,
//     ... of the best `count` of `order`; the rows come by HMGET, a
//     thousand at a time (Lua's unpack has a limit).
constexpr const char* kBoardFunctions = R"lua(
local function newVersion(key)
  if redis.call('EXISTS', key) == 1 then return redis.call('INCR', key) end
  local now = redis.call('TIME')
  local version = tonumber(now[1]) * 1000000 + tonumber(now[2])
  redis.call('SET', key, version)
  return version
end
local function currentVersion(key)
  local version = redis.call('GET', key)
  if version then return version end
  newVersion(key)
  return redis.call('GET', key)
end
local function appendBest(out, order, rows, count)
  local members = redis.call('ZRANGE', order, 0, count - 1)
  local players = {}
  for i, member in ipairs(members) do players[i] = string.sub(member, 21) end
  for first = 1, #players, 1000 do
    local last = math.min(first + 999, #players)
    local found = redis.call('HMGET', rows, unpack(players, first, last))
    for j = 1, #found do
      out[#out + 1] = players[first + j - 1]
      out[#out + 1] = found[j] or ''
    end
  end
  return out
end
)lua";

// KEYS: rows, world, seq, version. ARGV: player, negated score, country,
// row JSON, country key prefix, kept depth. The old row leaves both
// orders; the tie number is kept when the score is unchanged. The version
// changes when the row was or is among the best `kept depth` rows of the
// world or its country.
RedisScript& PutScript() {
  static const std::string text = std::string(kBoardFunctions) + R"lua(
local rows, world, seq, versionKey = KEYS[1], KEYS[2], KEYS[3], KEYS[4]
local player, score, country, row, countryPrefix = ARGV[1], ARGV[2], ARGV[3], ARGV[4], ARGV[5]
local depth = tonumber(ARGV[6])
local best = depth
local function seen(order, member)
  local rank = redis.call('ZRANK', order, member)
  if rank and rank < best then best = rank end
end
local tie
local old = redis.call('HGET', rows, player)
if old then
  local oldTie = string.sub(old, 1, 20)
  local oldMember = oldTie .. player
  local oldRow = cjson.decode(string.sub(old, 21))
  seen(world, oldMember)
  redis.call('ZREM', world, oldMember)
  if oldRow.country ~= '' then
    seen(countryPrefix .. oldRow.country, oldMember)
    redis.call('ZREM', countryPrefix .. oldRow.country, oldMember)
  end
  if tonumber(oldRow.score) == -tonumber(score) then tie = oldTie end
end
if not tie then tie = string.format('%020d', redis.call('INCR', seq)) end
local member = tie .. player
redis.call('HSET', rows, player, tie .. row)
redis.call('ZADD', world, score, member)
seen(world, member)
if country ~= '' then
  redis.call('ZADD', countryPrefix .. country, score, member)
  seen(countryPrefix .. country, member)
end
if best < depth then newVersion(versionKey) end
return 1
)lua";
  static RedisScript script(text.c_str());
  return script;
}

// KEYS: order, rows, version. ARGV: count. The board's version, then the
// best `count` as one flat list: version, player, row, player, row, ...
RedisScript& TopScript() {
  static const std::string text = std::string(kBoardFunctions) + R"lua(
return appendBest({currentVersion(KEYS[3])}, KEYS[1], KEYS[2], tonumber(ARGV[1]))
)lua";
  static RedisScript script(text.c_str());
  return script;
}

// KEYS: order, rows, version. ARGV: count, player, kept version. The
// board's version and the player's place (or -1), then, unless the
// version is the kept one, the best `count`: version, place, player, row,
// player, row, ...
RedisScript& ViewScript() {
  static const std::string text = std::string(kBoardFunctions) + R"lua(
local order, rows, versionKey = KEYS[1], KEYS[2], KEYS[3]
local count, player, keptVersion = tonumber(ARGV[1]), ARGV[2], ARGV[3]
local version = currentVersion(versionKey)
local place = -1
local stored = redis.call('HGET', rows, player)
if stored then
  place = redis.call('ZRANK', order, string.sub(stored, 1, 20) .. player) or -1
end
if version == keptVersion then return {version, place} end
return appendBest({version, place}, order, rows, count)
)lua";
  static RedisScript script(text.c_str());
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
  return RedisScript::Call{
      {BoardKey(key, "rows"), BoardKey(key, "world"), BoardKey(key, "seq"),
       BoardKey(key, "version")},
      {entry.playerId, std::to_string(-entry.score), entry.country, RowJson(entry),
       BoardKey(key, "country:"), std::to_string(RedisKeptTops::kDepth)}};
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
  const std::string versionKey = BoardKey(key, "version");
  if (limit <= RedisKeptTops::kDepth) {
    RedisValue version = client_.Command({"GET", versionKey});
    if (version.kind == RedisValue::Kind::Text) {
      if (auto kept = kept_.Find(key, country, limit, version.text)) return *kept;
    }
  }
  RedisValue reply =
      TopScript().Run(client_, {OrderKey(key, country), BoardKey(key, "rows"), versionKey},
                      {std::to_string(std::min(limit, kMaxCount))});
  const auto& flat = reply.elements;
  if (flat.empty()) throw StorageError("redis: board reply without a version");
  rows.reserve(flat.size() / 2);
  for (std::size_t i = 1; i + 1 < flat.size(); i += 2) {
    rows.push_back(ParseRow(flat[i].text, flat[i + 1].text));
  }
  kept_.Keep(key, country, limit, flat.front().text, rows);
  return rows;
}

LeaderboardView RedisLeaderboardStore::View(const LeaderboardKey& key, std::size_t limit,
                                            const std::string& country,
                                            const std::string& playerId) {
  CheckKey(key);
  if (limit == 0 || limit > RedisKeptTops::kDepth)
    return LeaderboardStore::View(key, limit, country, playerId);
  RedisKeptTops::Versioned kept = kept_.Latest(key, country, limit);
  RedisValue reply = ViewScript().Run(
      client_, {OrderKey(key, country), BoardKey(key, "rows"), BoardKey(key, "version")},
      {std::to_string(limit), playerId, kept.rows ? kept.version : std::string()});
  const auto& flat = reply.elements;
  if (flat.size() < 2) throw StorageError("redis: board reply without a version");
  LeaderboardView view;
  view.place = flat[1].integer;
  if (kept.rows && flat[0].text == kept.version) {
    view.rows = *kept.rows;
    return view;
  }
  view.rows.reserve(flat.size() / 2);
  for (std::size_t i = 2; i + 1 < flat.size(); i += 2) {
    view.rows.push_back(ParseRow(flat[i].text, flat[i + 1].text));
  }
  kept_.Keep(key, country, limit, flat[0].text, view.rows);
  return view;
}

std::int64_t RedisLeaderboardStore::PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                                            const std::string& country) {
  CheckKey(key);
  RedisValue reply =
      PlaceScript().Run(client_, {BoardKey(key, "rows"), OrderKey(key, country)}, {playerId});
  return reply.integer;
}

}  // namespace marbleth
