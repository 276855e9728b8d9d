/*
 * Keeps leaderboard rows in memory, each list tagged with the version it was read at. Find answers
 * only when the caller's version equals the kept one, while Latest returns whatever is kept
 * together with its version. Row lists are shared and constant, so a reader's list survives
 * replacement or clearing.
 */
#include "server/storage/RedisKeptTops.h"

namespace marbleth {

RedisKeptTops::Rows RedisKeptTops::Find(const LeaderboardKey& key, const std::string& country,
                                        std::size_t limit, const std::string& version) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = kept_.find(Id{key.board, key.period, country, limit});
  if (kept == kept_.end() || kept->second.version != version) return nullptr;
  return kept->second.rows;
}

RedisKeptTops::Versioned RedisKeptTops::Latest(const LeaderboardKey& key,
                                               const std::string& country,
                                               std::size_t limit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = kept_.find(Id{key.board, key.period, country, limit});
  return kept == kept_.end() ? Versioned{} : kept->second;
}

void RedisKeptTops::Keep(const LeaderboardKey& key, const std::string& country, std::size_t limit,
                         const std::string& version, std::vector<LeaderboardEntry> rows) {
  if (limit > kDepth) return;
  auto shared = std::make_shared<const std::vector<LeaderboardEntry>>(std::move(rows));
  std::lock_guard<std::mutex> lock(mutex_);
  Id id{key.board, key.period, country, limit};
  // Replacing a kept list adds no entry, so only a new id arriving at a full map clears
  // everything.
  if (kept_.size() >= kMaxEntries && kept_.count(id) == 0) kept_.clear();
  kept_[id] = Versioned{version, std::move(shared)};
}

}  // namespace marbleth
