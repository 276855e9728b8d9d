/*
 * Gives leaderboard stores their shared argument checks, plus plain versions of the combined
 * calls, built on the virtual Put, Top and PlaceOf, which a backend can override with something
 * faster.
 */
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

LeaderboardView LeaderboardStore::View(const LeaderboardKey& key, std::size_t limit,
                                       const std::string& country, const std::string& playerId) {
  // Two separate reads: a write landing between them can leave `place` out of step with `rows`.
  LeaderboardView view;
  view.rows = Top(key, limit, country);
  view.place = PlaceOf(key, playerId, country);
  return view;
}

std::vector<std::exception_ptr> LeaderboardStore::PutEach(
    const std::vector<LeaderboardWrite>& writes) {
  // Slot i stays null when write i was stored, so the results line up with `writes` by index.
  std::vector<std::exception_ptr> results(writes.size());
  for (std::size_t i = 0; i < writes.size(); ++i) {
    try {
      Put(writes[i].key, writes[i].entry);
    } catch (...) {
      results[i] = std::current_exception();
    }
  }
  return results;
}

}  // namespace marbleth
