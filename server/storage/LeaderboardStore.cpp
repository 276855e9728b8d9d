#include "server/storage/LeaderboardStore.h"

#include <stdexcept>

namespace marbleth {

void LeaderboardStore::CheckKey(const LeaderboardKey& key) {
  for (const std::string* part : {&key.board, &key.period}) {
    if (part->empty() || part->find_first_of("{}") != std::string::npos) {
      throw std::invalid_argument("leaderboard: board and period ids must be non-empty, no braces");
    }
  }
}

void LeaderboardStore::CheckEntry(const LeaderboardEntry& entry) {
  if (entry.playerId.empty()) throw std::invalid_argument("leaderboard: empty player id");
  if (entry.score < 0 || entry.score > kMaxScore) {
    throw std::invalid_argument("leaderboard: score out of range: " + std::to_string(entry.score));
  }
}

}  // namespace marbleth
