#include "server/storage/LeaderboardTopCache.h"

#include <algorithm>

namespace marbleth {

LeaderboardTopCache::Rows LeaderboardTopCache::Find(const LeaderboardKey& key,
                                                    const std::string& country,
                                                    std::size_t limit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto board = boards_.find(BoardId{key.board, key.period});
  if (board == boards_.end()) return nullptr;
  auto rows = board->second.rows.find(EntryId{country, limit});
  return rows == board->second.rows.end() ? nullptr : rows->second;
}

LeaderboardTopCache::Ticket LeaderboardTopCache::Begin(const LeaderboardKey& key,
                                                       std::size_t limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  Board& board = boards_[BoardId{key.board, key.period}];
  // From now on a write this deep in the board makes the rows stale.
  board.depth = std::max(board.depth, limit);
  return board.version;
}

void LeaderboardTopCache::Keep(const LeaderboardKey& key, const std::string& country,
                               std::size_t limit, Ticket ticket,
                               std::vector<LeaderboardEntry> rows) {
  auto kept = std::make_shared<const std::vector<LeaderboardEntry>>(std::move(rows));
  std::lock_guard<std::mutex> lock(mutex_);
  Board& board = boards_[BoardId{key.board, key.period}];
  if (board.version != ticket) return;  // changed while it was read
  if (entries_ >= kMaxEntries) {
    // Rarely reached (one list per board, country and row count): start
    // again rather than keep use counts.
    for (auto& [id, other] : boards_) Forget(other);
    return;
  }
  auto [it, added] = board.rows.insert_or_assign(EntryId{country, limit}, std::move(kept));
  if (added) ++entries_;
  board.depth = std::max(board.depth, limit);
}

std::size_t LeaderboardTopCache::Depth(const LeaderboardKey& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto board = boards_.find(BoardId{key.board, key.period});
  return board == boards_.end() ? 0 : board->second.depth;
}

void LeaderboardTopCache::Changed(const LeaderboardKey& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto board = boards_.find(BoardId{key.board, key.period});
  if (board != boards_.end()) Forget(board->second);
}

void LeaderboardTopCache::Forget(Board& board) {
  entries_ -= board.rows.size();
  board.rows.clear();
  board.depth = 0;
  // Tickets taken before this no longer keep anything.
  board.version = next_++;
}

}  // namespace marbleth
