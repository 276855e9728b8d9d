#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace marbleth {

// One board of one period: `board` names the board (the service uses the
// board type, "10", "11", "12"), `period` the period id ("2026-W52").
struct LeaderboardKey {
  std::string board;
  std::string period;
};

// The latest score of one player on one board, with what a board row shows.
struct LeaderboardEntry {
  std::string playerId;
  std::int64_t score = 0;  // 0 ... LeaderboardStore::kMaxScore
  std::string country;     // country code as the client sent it; may be empty
  std::string name;        // display name
  std::string metadata;    // opaque text returned with the row
};

// One row to store on one board period.
struct LeaderboardWrite {
  LeaderboardKey key;
  LeaderboardEntry entry;
};

// What a board read shows a player: the best rows and the player's place.
struct LeaderboardView {
  std::vector<LeaderboardEntry> rows;
  std::int64_t place = -1;
};

// Scores and rows of leaderboards, one row per player and board period.
//
// Order: higher score first; equal scores by who reached that score first
// (a row's tie moment changes only when its score changes, so sending the
// same score again keeps the place); then by player id, byte order.
//
// Implementations are safe to call from several threads at once. Storage
// failures throw StorageError; arguments outside the contract throw
// std::invalid_argument. Nothing is changed when a call throws.
class LeaderboardStore {
 public:
  // Largest score every backend keeps exactly (2^53: Redis sorts by doubles).
  static constexpr std::int64_t kMaxScore = std::int64_t{1} << 53;

  virtual ~LeaderboardStore() = default;

  // Stores `entry` as the player's row of `key`, replacing the previous row
  // (a lower score replaces a higher one: the latest score counts).
  virtual void Put(const LeaderboardKey& key, const LeaderboardEntry& entry) = 0;

  // Stores each entry as Put would, in order, for bulk loads (imports,
  // moving boards from one store to another). Every entry is checked before
  // any is stored. SQLite stores them in one transaction (all or nothing);
  // Redis pipelines them, each entry atomic on its own.
  virtual void PutMany(const LeaderboardKey& key, const std::vector<LeaderboardEntry>& entries) = 0;

  // Stores each write as Put would, in order, each on its own: the result
  // holds, for each write, nothing when it was stored, or what Put would
  // have thrown (a failing write stops none of the others). This is the
  // call for the score updates of one request batch: SQLite commits them
  // together (with the writes of other threads), Redis sends them in one
  // round trip. Throws nothing itself.
  virtual std::vector<std::exception_ptr> PutEach(const std::vector<LeaderboardWrite>& writes);

  // The best `limit` rows of `key`, best first. A non-empty `country` keeps
  // only the rows whose country equals it; "" means the world board.
  virtual std::vector<LeaderboardEntry> Top(const LeaderboardKey& key, std::size_t limit,
                                            const std::string& country) = 0;

  // The player's place on `key` counted from 0 (among the rows of `country`
  // when it is not empty), or -1 when the player has no such row.
  virtual std::int64_t PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                               const std::string& country) = 0;

  // Top and PlaceOf of one player together, as one read where the backend
  // can (Redis: one round trip).
  virtual LeaderboardView View(const LeaderboardKey& key, std::size_t limit,
                               const std::string& country, const std::string& playerId);

  // Throw std::invalid_argument unless the board and period ids are
  // non-empty and free of braces (Redis keeps a board on one cluster node by
  // a braced hash tag), the player id is non-empty and 0 <= score <= kMaxScore.
  static void CheckKey(const LeaderboardKey& key);
  static void CheckEntry(const LeaderboardEntry& entry);
};

}  // namespace marbleth
