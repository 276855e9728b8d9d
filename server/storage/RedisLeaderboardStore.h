#pragma once
#include "server/storage/LeaderboardStore.h"
#include "server/storage/RedisClient.h"
#include "server/storage/RedisKeptTops.h"
#include "server/storage/RedisScript.h"

namespace marbleth {

// Leaderboards in Redis. Per board period, all keys share one hash tag so a
// cluster keeps them on one node (`<p>` is the client's prefix, B and P the
// board and period ids):
//   <p>lb:{B|P}:rows           hash   player -> 20-digit tie number + row JSON
//   <p>lb:{B|P}:world          zset   member = tie number + player, score = -score
//   <p>lb:{B|P}:country:<code> zset   the same for the rows of one country
//   <p>lb:{B|P}:seq            counter of score changes (the tie numbers)
//   <p>lb:{B|P}:version        changes when a write reaches the best rows
//                              (RedisKeptTops::kDepth) of any order
// Scores are stored negated, so ZRANGE gives best first and equal scores come
// in member order, i.e. by tie number (who reached the score first). Writes
// and reads each run as one Lua script, so they are atomic. Board reads are
// kept in memory with the version they were read at (RedisKeptTops), so a
// read of unchanged best rows is one GET, also with several servers on one
// Redis.
class RedisLeaderboardStore : public LeaderboardStore {
 public:
  // `client` outlives the store.
  explicit RedisLeaderboardStore(RedisClient& client) : client_(client) {}

  void Put(const LeaderboardKey& key, const LeaderboardEntry& entry) override;
  void PutMany(const LeaderboardKey& key, const std::vector<LeaderboardEntry>& entries) override;
  // One round trip for all the writes.
  std::vector<std::exception_ptr> PutEach(const std::vector<LeaderboardWrite>& writes) override;
  std::vector<LeaderboardEntry> Top(const LeaderboardKey& key, std::size_t limit,
                                    const std::string& country) override;
  std::int64_t PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                       const std::string& country) override;
  // One round trip: the place, and the rows unless the kept ones are current.
  LeaderboardView View(const LeaderboardKey& key, std::size_t limit, const std::string& country,
                       const std::string& playerId) override;

 private:
  RedisScript::Call PutCall(const LeaderboardKey& key, const LeaderboardEntry& entry) const;
  std::vector<std::string> PutCommand(const LeaderboardKey& key,
                                      const LeaderboardEntry& entry) const;
  std::string BoardKey(const LeaderboardKey& key, const std::string& part) const;
  std::string OrderKey(const LeaderboardKey& key, const std::string& country) const;

  RedisClient& client_;
  RedisKeptTops kept_;
};

}  // namespace marbleth
