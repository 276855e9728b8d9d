#include "server/storage/SqliteLeaderboardStore.h"

#include <algorithm>
#include <limits>

#include "server/Statement.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {

const std::vector<std::vector<const char*>>& SchemaSteps() {
  static const std::vector<std::vector<const char*>> steps{
      {
          "CREATE TABLE leaderboard_rows ("
          " board TEXT NOT NULL, period TEXT NOT NULL, player TEXT NOT NULL,"
          " score INTEGER NOT NULL, reached INTEGER NOT NULL,"
          " country TEXT NOT NULL, name TEXT NOT NULL, metadata TEXT NOT NULL,"
          " PRIMARY KEY (board, period, player)) WITHOUT ROWID",
          "CREATE INDEX leaderboard_world_order"
          " ON leaderboard_rows (board, period, score DESC, reached, player)",
          "CREATE INDEX leaderboard_country_order"
          " ON leaderboard_rows (board, period, country, score DESC, reached, player)",
      },
  };
  return steps;
}

std::int64_t ToSqlLimit(std::size_t limit) {
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(limit, kMax));
}

}  // namespace

SqliteLeaderboardStore::SqliteLeaderboardStore(Database& database) : access_(database) {
  access_.EnsureSchema("leaderboard", SchemaSteps());
  nextReached_ = access_.Run([](sqlite3* db) {
    Statement query(db, "SELECT COALESCE(MAX(reached), 0) + 1 FROM leaderboard_rows");
    return query.Step() ? query.ColumnInt(0) : std::int64_t{1};
  });
}

void SqliteLeaderboardStore::Put(const LeaderboardKey& key, const LeaderboardEntry& entry) {
  CheckKey(key);
  CheckEntry(entry);
  access_.Run([&](sqlite3* db) { Upsert(db, key, entry); });
}

void SqliteLeaderboardStore::PutMany(const LeaderboardKey& key,
                                     const std::vector<LeaderboardEntry>& entries) {
  CheckKey(key);
  for (const auto& entry : entries) CheckEntry(entry);
  access_.Run([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    for (const auto& entry : entries) Upsert(db, key, entry);
    transaction.Commit();
  });
}

void SqliteLeaderboardStore::Upsert(sqlite3* db, const LeaderboardKey& key,
                                    const LeaderboardEntry& entry) {
  // Right-hand sides see the old row, so `reached` stays when the score
  // does not change.
  Statement(db,
            "INSERT INTO leaderboard_rows"
            " (board, period, player, score, reached, country, name, metadata)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
            " ON CONFLICT (board, period, player) DO UPDATE SET"
            " reached = CASE WHEN leaderboard_rows.score = excluded.score"
            "   THEN leaderboard_rows.reached ELSE excluded.reached END,"
            " score = excluded.score, country = excluded.country,"
            " name = excluded.name, metadata = excluded.metadata")
      .Bind(1, key.board)
      .Bind(2, key.period)
      .Bind(3, entry.playerId)
      .Bind(4, entry.score)
      .Bind(5, nextReached_)
      .Bind(6, entry.country)
      .Bind(7, entry.name)
      .Bind(8, entry.metadata)
      .Run();
  ++nextReached_;
}

std::vector<LeaderboardEntry> SqliteLeaderboardStore::Top(const LeaderboardKey& key,
                                                          std::size_t limit,
                                                          const std::string& country) {
  CheckKey(key);
  return access_.Run([&](sqlite3* db) {
    const char* world =
        "SELECT player, score, country, name, metadata FROM leaderboard_rows"
        " WHERE board = ?1 AND period = ?2"
        " ORDER BY score DESC, reached, player LIMIT ?3";
    const char* local =
        "SELECT player, score, country, name, metadata FROM leaderboard_rows"
        " WHERE board = ?1 AND period = ?2 AND country = ?4"
        " ORDER BY score DESC, reached, player LIMIT ?3";
    Statement query(db, country.empty() ? world : local);
    query.Bind(1, key.board).Bind(2, key.period).Bind(3, ToSqlLimit(limit));
    if (!country.empty()) query.Bind(4, country);
    std::vector<LeaderboardEntry> rows;
    while (query.Step()) {
      rows.push_back(LeaderboardEntry{query.ColumnText(0), query.ColumnInt(1), query.ColumnText(2),
                                      query.ColumnText(3), query.ColumnText(4)});
    }
    return rows;
  });
}

std::int64_t SqliteLeaderboardStore::PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                                             const std::string& country) {
  CheckKey(key);
  return access_.Run([&](sqlite3* db) -> std::int64_t {
    Statement row(db,
                  "SELECT score, reached, country FROM leaderboard_rows"
                  " WHERE board = ?1 AND period = ?2 AND player = ?3");
    row.Bind(1, key.board).Bind(2, key.period).Bind(3, playerId);
    if (!row.Step()) return -1;
    if (!country.empty() && row.ColumnText(2) != country) return -1;

    // Rows ahead: a higher score, or the same score reached earlier. Two
    // counts so that each is one range of the order index.
    const char* world =
        "SELECT (SELECT COUNT(*) FROM leaderboard_rows"
        "  WHERE board = ?1 AND period = ?2 AND score > ?3)"
        " + (SELECT COUNT(*) FROM leaderboard_rows"
        "  WHERE board = ?1 AND period = ?2 AND score = ?3 AND (reached, player) < (?4, ?5))";
    const char* local =
        "SELECT (SELECT COUNT(*) FROM leaderboard_rows"
        "  WHERE board = ?1 AND period = ?2 AND country = ?6 AND score > ?3)"
        " + (SELECT COUNT(*) FROM leaderboard_rows"
        "  WHERE board = ?1 AND period = ?2 AND country = ?6 AND score = ?3"
        "  AND (reached, player) < (?4, ?5))";
    Statement ahead(db, country.empty() ? world : local);
    ahead.Bind(1, key.board)
        .Bind(2, key.period)
        .Bind(3, row.ColumnInt(0))
        .Bind(4, row.ColumnInt(1))
        .Bind(5, playerId);
    if (!country.empty()) ahead.Bind(6, country);
    return ahead.Step() ? ahead.ColumnInt(0) : -1;
  });
}

}  // namespace marbleth
