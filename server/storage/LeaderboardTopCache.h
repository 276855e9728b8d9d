#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/storage/LeaderboardStore.h"

namespace marbleth {

// The best rows of boards as last read, per board period, country ("" for
// the world) and row count, kept until a write changes them. Most score
// writes land far below the rows a board shows, so most board reads are
// answered without the table.
//
// How the store uses it:
//   - a read takes `Begin(key, limit)` before it reads the table, and hands
//     that ticket to `Keep` with what it read: rows read before a change
//     that came in meanwhile are not kept;
//   - after committing a row, the store calls `Changed(key)` unless it knows
//     the row was and stays below `Depth(key)` on every board it is on.
// Thread-safe. At most kMaxEntries row lists are kept; past that all go.
class LeaderboardTopCache {
 public:
  static constexpr std::size_t kMaxEntries = 512;

  using Ticket = std::uint64_t;
  using Rows = std::shared_ptr<const std::vector<LeaderboardEntry>>;

  // The kept rows of `key`, or nothing.
  Rows Find(const LeaderboardKey& key, const std::string& country, std::size_t limit) const;

  // Taken before reading the best `limit` rows of `key` from the table.
  Ticket Begin(const LeaderboardKey& key, std::size_t limit);
  // Keeps `rows` unless `key` changed after `ticket` was taken.
  void Keep(const LeaderboardKey& key, const std::string& country, std::size_t limit, Ticket ticket,
            std::vector<LeaderboardEntry> rows);

  // The deepest row count kept or being read for `key`: a write whose row
  // was and stays at this place or below changes none of those rows.
  std::size_t Depth(const LeaderboardKey& key) const;
  // Forgets every kept row list of `key`.
  void Changed(const LeaderboardKey& key);

 private:
  using BoardId = std::pair<std::string, std::string>;   // board, period
  using EntryId = std::tuple<std::string, std::size_t>;  // country, limit

  struct Board {
    Ticket version = 0;
    std::map<EntryId, Rows> rows;
    std::size_t depth = 0;
  };

  mutable std::mutex mutex_;
  void Forget(Board& board);

  std::map<BoardId, Board> boards_;
  std::size_t entries_ = 0;
  Ticket next_ = 1;  // tickets grow over all boards
};

}  // namespace marbleth
