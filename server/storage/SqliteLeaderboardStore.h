#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "server/Database.h"
#include "server/storage/LeaderboardRanks.h"
#include "server/storage/LeaderboardStore.h"
#include "server/storage/LeaderboardTopCache.h"
#include "server/storage/SqliteAccess.h"
#include "server/storage/SqliteReadPool.h"

namespace marbleth {

// Leaderboards in the server's SQLite file: table `leaderboard_rows`, one row
// per board, period and player, keyed by those three and with no index of
// the order (LeaderboardRanks keeps it in memory). `reached` numbers score changes in the order
// they happened (the tie order); it is counted in memory from the largest stored value, so one
// server process owns the file.
//
// Writes go through the Database's connection (under its lock) with a kept
// prepared statement. Puts from several threads at once share commits: the
// first waiting thread writes every Put queued by then in one transaction
// (each Put still returns only once its row is committed, and a failing one
// is retried on its own, so it fails alone); PutEach queues all its rows at
// once, so they share one commit. Board rows are read on a pool of read
// connections (WAL readers do not wait for the writer) and kept in a
// LeaderboardTopCache until a write reaches them. Places and the order of
// the best rows come from LeaderboardRanks, loaded from the table on a
// board's first lookup and kept in step by every write, so a place costs no
// count of the rows above.
class SqliteLeaderboardStore : public LeaderboardStore {
 public:
  static constexpr std::size_t kReadConnections = 8;

  // Creates the tables when missing. `database` outlives the store.
  explicit SqliteLeaderboardStore(Database& database);
  ~SqliteLeaderboardStore() override;

  void Put(const LeaderboardKey& key, const LeaderboardEntry& entry) override;
  void PutMany(const LeaderboardKey& key, const std::vector<LeaderboardEntry>& entries) override;
  std::vector<std::exception_ptr> PutEach(const std::vector<LeaderboardWrite>& writes) override;
  std::vector<LeaderboardEntry> Top(const LeaderboardKey& key, std::size_t limit,
                                    const std::string& country) override;
  std::int64_t PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                       const std::string& country) override;

 private:
  struct PendingPut {
    const LeaderboardKey& key;
    const LeaderboardEntry& entry;
    std::size_t index;  // in the caller's writes
    bool done = false;
    std::exception_ptr error;
  };

  // Commits the group's rows together; sets each one's error.
  void WriteGroup(const std::vector<PendingPut*>& group) noexcept;
  // The best rows: order, scores and countries from the places, names and
  // metadata from the table.
  std::vector<LeaderboardEntry> ReadTop(const LeaderboardKey& key, std::size_t limit,
                                        const std::string& country);
  void AddDetails(const LeaderboardKey& key, std::vector<LeaderboardEntry>& rows);
  // The best rows in order straight from the table, for a board whose
  // places could not be loaded.
  std::vector<LeaderboardEntry> ReadOrderedTop(const LeaderboardKey& key, std::size_t limit,
                                               const std::string& country);
  // Loads the places of `key` unless loaded; call holding the connection.
  void EnsureLoaded(sqlite3* db, const LeaderboardKey& key);
  // Brings the places and the kept best rows in step with a committed row;
  // call holding the connection.
  void Remember(const LeaderboardKey& key, const LeaderboardRanks::Row& row);
  // Writes one row and returns its `reached`; call holding the connection.
  std::int64_t Upsert(sqlite3* db, const LeaderboardKey& key, const LeaderboardEntry& entry);
  // The board's rows as LeaderboardRanks keeps them; call holding the
  // connection.
  static std::vector<LeaderboardRanks::Row> RankRows(sqlite3* db, const LeaderboardKey& key);

  SqliteAccess access_;
  std::unique_ptr<SqliteReadPool> readers_;
  LeaderboardRanks ranks_;
  LeaderboardTopCache tops_;
  std::unique_ptr<Statement> upsert_;  // guarded by the Database lock
  std::int64_t nextReached_ = 1;       // guarded by the Database lock

  std::mutex groupMutex_;
  std::condition_variable groupDone_;
  std::vector<PendingPut*> waiting_;  // guarded by groupMutex_
  bool committing_ = false;           // guarded by groupMutex_
};

}  // namespace marbleth
