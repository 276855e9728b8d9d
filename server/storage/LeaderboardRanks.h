#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "server/storage/LeaderboardStore.h"

namespace marbleth {

// Places on leaderboards without counting rows: for each loaded board
// period an order-statistic tree of its rows (world, and one per country),
// so a player's place is a lookup of O(log rows) however far down the
// player is, and the best rows are the first of the tree.
// SqliteLeaderboardStore keeps it beside its table, which then needs no
// index of the order.
//
// The order is the store's: higher score first, then the earlier `reached`,
// then the player id. A board is loaded from the table once (Load) and then
// kept in step by every write (Set); at most kMaxBoards are kept, the least
// recently used going first. Memory is a few hundred bytes per row.
//
// Thread-safe. The caller orders Load and Set with the table's writes (it
// calls both holding the write connection), so a loaded board always equals
// the committed table.
class LeaderboardRanks {
 public:
  static constexpr std::size_t kMaxBoards = 8;

  struct Row {
    std::string playerId;
    std::int64_t score = 0;
    std::int64_t reached = 0;
    std::string country;
  };

  LeaderboardRanks();
  ~LeaderboardRanks();
  LeaderboardRanks(const LeaderboardRanks&) = delete;
  LeaderboardRanks& operator=(const LeaderboardRanks&) = delete;

  bool Loaded(const LeaderboardKey& key) const;
  // Makes `rows` the board of `key` (replacing a loaded one).
  void Load(const LeaderboardKey& key, const std::vector<Row>& rows);
  // The player's new row on `key`, replacing the old. Returns the best
  // place the row had before or has now, on the world board or among its
  // country (old and new), so the caller knows whether the best rows of any
  // board changed; nothing when the board is not loaded. Throws nothing: a
  // board it cannot change (out of memory) is forgotten (and nothing
  // returned) and loaded again on its next lookup.
  std::optional<std::int64_t> Set(const LeaderboardKey& key, const Row& row);

  // The player's place from 0 (among `country` when not empty), -1 without
  // such a row; nothing when the board is not loaded.
  std::optional<std::int64_t> PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                                      const std::string& country) const;

  // The best `limit` rows of `key` (among `country` when not empty), best
  // first; nothing when the board is not loaded.
  std::optional<std::vector<Row>> Best(const LeaderboardKey& key, std::size_t limit,
                                       const std::string& country) const;

 private:
  class Board;
  using BoardId = std::pair<std::string, std::string>;  // board, period

  mutable std::shared_mutex mutex_;
  std::map<BoardId, std::unique_ptr<Board>> boards_;
  mutable std::atomic<std::uint64_t> uses_{0};
};

}  // namespace marbleth
