/*
 * Ranks the rows of each loaded board in memory, with one ordered tree for the world and one per
 * country. Load builds a Board by calling its Set for each row, and later writes go through the
 * same Set, which takes the old position out of the trees and puts the new one in. PlaceOf and
 * Best only read the trees. An empty optional means the board is not loaded, which differs from -1
 * for a player without a row.
 */
#include "server/storage/LeaderboardRanks.h"

#include <algorithm>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <limits>
#include <mutex>
#include <new>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace marbleth {

namespace {

// A row's position: (-score, reached, player) sorts best first. The player
// text is the key of the board's row map, whose nodes never move.
using Position = std::tuple<std::int64_t, std::int64_t, std::string_view>;
using OrderTree =
    __gnu_pbds::tree<Position, __gnu_pbds::null_type, std::less<Position>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>;

}  // namespace

// One board period. Each row in rows_ has exactly one position in world_ and, when its country is
// not empty, one in that country's tree. Board has no lock of its own; LeaderboardRanks guards it.
class LeaderboardRanks::Board {
 public:
  // Returns the best place, world or in its country, the row had before or
  // has now.
  std::int64_t Set(const Row& row) {
    auto [it, added] = rows_.try_emplace(row.playerId);
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    if (!added) {
      // The old place has to be read, and the old position removed, before the stored values are
      // overwritten, since those values are the key that finds it in the trees.
      best = BestPlaceOf(it->first, it->second);
      Remove(it->first, it->second);
    }
    it->second = Stored{row.score, row.reached, row.country};
    // The view must point at the map's own key, not at row.playerId, which may be gone after the
    // call. The negated score puts 500 ahead of 300, as -500 sorts first.
    const Position position{-row.score, row.reached, std::string_view(it->first)};
    world_.insert(position);
    if (!row.country.empty()) countries_[row.country].insert(position);
    // A smaller place is better: a row that falls from place 2 to 40 returns 2, so the caller
    // learns that the upper rows changed.
    return std::min(best, BestPlaceOf(it->first, it->second));
  }

  std::int64_t PlaceOf(const std::string& playerId, const std::string& country) const {
    auto it = rows_.find(playerId);
    if (it == rows_.end()) return -1;
    const Stored& stored = it->second;
    const Position position{-stored.score, stored.reached, std::string_view(it->first)};
    // order_of_key counts the positions that sort before this one, so the best row gets 0.
    if (country.empty()) return static_cast<std::int64_t>(world_.order_of_key(position));
    if (stored.country != country) return -1;
    return static_cast<std::int64_t>(countries_.at(country).order_of_key(position));
  }

  std::vector<Row> Best(std::size_t limit, const std::string& country) const {
    const OrderTree* tree = &world_;
    if (!country.empty()) {
      auto found = countries_.find(country);
      if (found == countries_.end()) return {};
      tree = &found->second;
    }
    std::vector<Row> best;
    best.reserve(std::min(limit, tree->size()));
    for (auto it = tree->begin(); it != tree->end() && best.size() < limit; ++it) {
      const auto& [negatedScore, reached, player] = *it;
      // The tree holds no country, so it is looked up in the row map.
      const Stored& stored = rows_.at(std::string(player));
      best.push_back(Row{std::string(player), -negatedScore, reached, stored.country});
    }
    return best;
  }

  // Atomic because lookups update it while holding only the shared lock.
  std::atomic<std::uint64_t> lastUse{0};

 private:
  struct Stored {
    std::int64_t score = 0;
    std::int64_t reached = 0;
    std::string country;
  };

  std::int64_t BestPlaceOf(const std::string& playerId, const Stored& stored) const {
    const Position position{-stored.score, stored.reached, std::string_view(playerId)};
    auto place = static_cast<std::int64_t>(world_.order_of_key(position));
    if (stored.country.empty()) return place;
    // A country place is never worse than the world place.
    return static_cast<std::int64_t>(countries_.at(stored.country).order_of_key(position));
  }

  void Remove(const std::string& playerId, const Stored& stored) {
    const Position position{-stored.score, stored.reached, std::string_view(playerId)};
    world_.erase(position);
    if (stored.country.empty()) return;
    auto tree = countries_.find(stored.country);
    if (tree == countries_.end()) return;
    tree->second.erase(position);
    // Dropping the emptied tree keeps countries_ to countries that have rows; Best returns an
    // empty list for the others.
    if (tree->second.empty()) countries_.erase(tree);
  }

  // Owns the player texts that the positions in both kinds of tree view, so a row must leave the
  // trees before it could be erased here.
  std::unordered_map<std::string, Stored> rows_;
  OrderTree world_;
  std::map<std::string, OrderTree> countries_;
};

LeaderboardRanks::LeaderboardRanks() = default;
LeaderboardRanks::~LeaderboardRanks() = default;

bool LeaderboardRanks::Loaded(const LeaderboardKey& key) const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  return boards_.count(BoardId{key.board, key.period}) > 0;
}

void LeaderboardRanks::Load(const LeaderboardKey& key, const std::vector<Row>& rows) {
  // The board is built before the lock is taken, so lookups on other boards go on during a long
  // load.
  auto board = std::make_unique<Board>();
  for (const Row& row : rows) board->Set(row);
  std::unique_lock<std::shared_mutex> lock(mutex_);
  // The new board gets the highest use number, so the loop below drops an older one, never the one
  // just loaded.
  board->lastUse = ++uses_;
  boards_[BoardId{key.board, key.period}] = std::move(board);
  while (boards_.size() > kMaxBoards) {
    auto oldest = boards_.begin();
    for (auto it = boards_.begin(); it != boards_.end(); ++it) {
      if (it->second->lastUse < oldest->second->lastUse) oldest = it;
    }
    boards_.erase(oldest);
  }
}

std::optional<std::int64_t> LeaderboardRanks::Set(const LeaderboardKey& key, const Row& row) {
  std::unique_lock<std::shared_mutex> lock(mutex_);
  auto it = boards_.find(BoardId{key.board, key.period});
  if (it == boards_.end()) return std::nullopt;
  try {
    return it->second->Set(row);
  } catch (const std::bad_alloc&) {
    boards_.erase(it);  // half changed: loaded again on the next lookup
    return std::nullopt;
  }
}

std::optional<std::int64_t> LeaderboardRanks::PlaceOf(const LeaderboardKey& key,
                                                      const std::string& playerId,
                                                      const std::string& country) const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  auto it = boards_.find(BoardId{key.board, key.period});
  if (it == boards_.end()) return std::nullopt;
  // The shared lock is enough here, as only the two atomic counters change.
  it->second->lastUse = ++uses_;
  return it->second->PlaceOf(playerId, country);
}

std::optional<std::vector<LeaderboardRanks::Row>> LeaderboardRanks::Best(
    const LeaderboardKey& key, std::size_t limit, const std::string& country) const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  auto it = boards_.find(BoardId{key.board, key.period});
  if (it == boards_.end()) return std::nullopt;
  it->second->lastUse = ++uses_;
  return it->second->Best(limit, country);
}

}  // namespace marbleth
