#pragma once
#include <cstdint>

#include "server/Database.h"
#include "server/storage/LeaderboardStore.h"
#include "server/storage/SqliteAccess.h"

namespace marbleth {

// Leaderboards in the server's SQLite file: table `leaderboard_rows`, one row
// per board, period and player, with indexes for the world and the country
// order. `reached` numbers score changes in the order they happened (the tie
// order); it is counted in memory from the largest stored value, so one
// server process owns the file. Calls are serialised on the Database lock.
class SqliteLeaderboardStore : public LeaderboardStore {
 public:
  // Creates the tables when missing. `database` outlives the store.
  explicit SqliteLeaderboardStore(Database& database);

  void Put(const LeaderboardKey& key, const LeaderboardEntry& entry) override;
  void PutMany(const LeaderboardKey& key, const std::vector<LeaderboardEntry>& entries) override;
  std::vector<LeaderboardEntry> Top(const LeaderboardKey& key, std::size_t limit,
                                    const std::string& country) override;
  std::int64_t PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                       const std::string& country) override;

 private:
  // Writes one row; call holding the connection.
  void Upsert(sqlite3* db, const LeaderboardKey& key, const LeaderboardEntry& entry);

  SqliteAccess access_;
  std::int64_t nextReached_ = 1;  // guarded by the Database lock
};

}  // namespace marbleth
