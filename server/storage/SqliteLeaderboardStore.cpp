/*
 * Keeps leaderboard rows in one SQLite table and answers top lists and places from memory where it
 * can. A write commits its rows on the shared connection and, still holding it, updates ranks_ and
 * drops the kept lists in tops_ that it may have reached. Reads try memory first, load a board
 * through that connection when its places are absent, and take names and metadata from the table
 * last. Concurrent Put and PutEach calls gather in waiting_, where one thread writes for the
 * others.
 */
#include "server/storage/SqliteLeaderboardStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include "server/Statement.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {

// The order of the steps matters: the second drops the two indexes the first creates, so running
// both in turn leaves only the table. WITHOUT ROWID stores the rows in the primary key's own tree,
// so those of one board and period lie together.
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
      {
          // The order lives in LeaderboardRanks; a write then changes one
          // tree of the file instead of three.
          "DROP INDEX IF EXISTS leaderboard_world_order",
          "DROP INDEX IF EXISTS leaderboard_country_order",
      },
  };
  return steps;
}

// Right-hand sides see the old row, so `reached` stays when the score does
// not change.
constexpr const char* kUpsert =
    "INSERT INTO leaderboard_rows"
    " (board, period, player, score, reached, country, name, metadata)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
    " ON CONFLICT (board, period, player) DO UPDATE SET"
    " reached = CASE WHEN leaderboard_rows.score = excluded.score"
    "   THEN leaderboard_rows.reached ELSE excluded.reached END,"
    " score = excluded.score, country = excluded.country,"
    " name = excluded.name, metadata = excluded.metadata"
    " RETURNING reached";

constexpr const char* kRowDetails =
    "SELECT name, metadata FROM leaderboard_rows WHERE board = ?1 AND period = ?2 AND player = ?3";

// Without the places in memory (a board too large to load): the rows in
// order straight from the table.
constexpr const char* kWorldTop =
    "SELECT player, score, country, name, metadata FROM leaderboard_rows"
    " WHERE board = ?1 AND period = ?2"
    " ORDER BY score DESC, reached, player LIMIT ?3";
constexpr const char* kCountryTop =
    "SELECT player, score, country, name, metadata FROM leaderboard_rows"
    " WHERE board = ?1 AND period = ?2 AND country = ?4"
    " ORDER BY score DESC, reached, player LIMIT ?3";

// Serves both top queries: ?1 to ?3 mean the same in each, and only kCountryTop has a ?4, so an
// empty country must go with kWorldTop.
std::vector<LeaderboardEntry> TopRows(Statement& query, const LeaderboardKey& key,
                                      std::int64_t limit, const std::string& country) {
  query.Bind(1, key.board).Bind(2, key.period).Bind(3, limit);
  if (!country.empty()) query.Bind(4, country);
  std::vector<LeaderboardEntry> rows;
  while (query.Step()) {
    rows.push_back(LeaderboardEntry{query.ColumnText(0), query.ColumnInt(1), query.ColumnText(2),
                                    query.ColumnText(3), query.ColumnText(4)});
  }
  return rows;
}

// The file behind the connection; "" for an in-memory database.
std::string FileOf(sqlite3* db) {
  const char* path = sqlite3_db_filename(db, "main");
  return path ? std::string(path) : std::string();
}

// Clamps before the cast, because SQLite takes a negative LIMIT as no limit: with a 64-bit size_t
// the largest value would otherwise turn into -1.
std::int64_t ToSqlLimit(std::size_t limit) {
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(limit, kMax));
}

}  // namespace

SqliteLeaderboardStore::SqliteLeaderboardStore(Database& database) : access_(database) {
  access_.EnsureSchema("leaderboard", SchemaSteps());
  std::string path;
  // Numbering resumes after the largest stored value: with 41 in the table the next is 42, and an
  // empty table gives 0 + 1 = 1.
  nextReached_ = access_.Run([&path](sqlite3* db) {
    path = FileOf(db);
    Statement query(db, "SELECT COALESCE(MAX(reached), 0) + 1 FROM leaderboard_rows");
    return query.Step() ? query.ColumnInt(0) : std::int64_t{1};
  });
  readers_ = std::make_unique<SqliteReadPool>(path, kReadConnections);
}

SqliteLeaderboardStore::~SqliteLeaderboardStore() {
  // The kept statement belongs to the shared connection: finalized under
  // its lock.
  access_.Run([this](sqlite3*) { upsert_.reset(); });
}

void SqliteLeaderboardStore::Put(const LeaderboardKey& key, const LeaderboardEntry& entry) {
  auto results = PutEach({LeaderboardWrite{key, entry}});
  if (results.front()) std::rethrow_exception(results.front());
}

// Results line up with `writes` by index, and a null pointer means the row was committed. An entry
// that fails its check gets its error here and is never queued. `waiting_` holds pointers into
// `mine`, which in turn refers to `writes`, so `mine` must not grow once queued and this call
// cannot return before every put is done.
std::vector<std::exception_ptr> SqliteLeaderboardStore::PutEach(
    const std::vector<LeaderboardWrite>& writes) {
  std::vector<std::exception_ptr> results(writes.size());
  std::vector<PendingPut> mine;
  mine.reserve(writes.size());
  for (std::size_t i = 0; i < writes.size(); ++i) {
    try {
      CheckKey(writes[i].key);
      CheckEntry(writes[i].entry);
      mine.push_back(PendingPut{writes[i].key, writes[i].entry, i, false, nullptr});
    } catch (...) {
      results[i] = std::current_exception();
    }
  }
  auto allDone = [&mine] {
    return std::all_of(mine.begin(), mine.end(), [](const PendingPut& put) { return put.done; });
  };
  std::unique_lock<std::mutex> lock(groupMutex_);
  // Queued together, so the same commit takes them all.
  for (PendingPut& put : mine) waiting_.push_back(&put);
  // A woken thread checks again, since the finished group may not have held its puts. If A is
  // committing while B and C queue, the first of them to get the lock afterwards takes both puts
  // and the other waits.
  while (!allDone()) {
    if (committing_) {
      groupDone_.wait(lock);
      continue;
    }
    // No commit under way: this thread writes everything queued so far.
    committing_ = true;
    std::vector<PendingPut*> group;
    // The swap empties the queue, so puts arriving during the unlocked write form the next group.
    group.swap(waiting_);
    lock.unlock();
    WriteGroup(group);
    lock.lock();
    committing_ = false;
    // Set under groupMutex_ and as the last touch of each put: once its owner sees `done` it may
    // return, and the pointer dangles.
    for (PendingPut* put : group) put->done = true;
    groupDone_.notify_all();
  }
  lock.unlock();
  for (const PendingPut& put : mine) results[put.index] = put.error;
  return results;
}

// Being noexcept, it cannot leave PutEach with `committing_` stuck at true. When a group of three
// fails on its second row, the transaction rolls back all three, then each runs as a group of one
// and only the second keeps an error. The recursion stops there, as a group of one records its
// error instead of retrying.
void SqliteLeaderboardStore::WriteGroup(const std::vector<PendingPut*>& group) noexcept {
  try {
    access_.Run([&](sqlite3* db) {
      const std::int64_t firstReached = nextReached_;
      std::vector<std::int64_t> reached;
      reached.reserve(group.size());
      try {
        SqliteTransaction transaction(db);
        for (const PendingPut* put : group) reached.push_back(Upsert(db, put->key, put->entry));
        transaction.Commit();
      } catch (...) {
        nextReached_ = firstReached;  // nothing was kept
        throw;
      }
      // Memory follows only after the commit, so it does not show a row that was rolled back.
      // `reached[i]` belongs to `group[i]` because both were filled in the same order.
      for (std::size_t i = 0; i < group.size(); ++i) {
        Remember(group[i]->key, {group[i]->entry.playerId, group[i]->entry.score, reached[i],
                                 group[i]->entry.country});
      }
    });
  } catch (...) {
    if (group.size() == 1) {
      group.front()->error = std::current_exception();
      return;
    }
    // One bad write must not fail the rest: each again on its own.
    for (PendingPut* put : group) WriteGroup({put});
  }
}

// All or nothing, unlike PutEach: one bad entry throws before anything is written, and a failure
// midway rolls back the whole batch. It bypasses the group queue and holds the connection for its
// own transaction.
void SqliteLeaderboardStore::PutMany(const LeaderboardKey& key,
                                     const std::vector<LeaderboardEntry>& entries) {
  CheckKey(key);
  for (const auto& entry : entries) CheckEntry(entry);
  access_.Run([&](sqlite3* db) {
    std::vector<LeaderboardRanks::Row> written;
    written.reserve(entries.size());
    const std::int64_t firstReached = nextReached_;
    try {
      SqliteTransaction transaction(db);
      for (const auto& entry : entries) {
        written.push_back({entry.playerId, entry.score, Upsert(db, key, entry), entry.country});
      }
      transaction.Commit();
    } catch (...) {
      nextReached_ = firstReached;  // nothing was kept
      throw;
    }
    for (const auto& row : written) Remember(key, row);
  });
}

void SqliteLeaderboardStore::Remember(const LeaderboardKey& key, const LeaderboardRanks::Row& row) {
  const std::optional<std::int64_t> touched = ranks_.Set(key, row);
  // Without a loaded board the row may be anywhere, so any kept rows go.
  if (!touched || *touched < static_cast<std::int64_t>(tops_.Depth(key))) tops_.Changed(key);
}

// Returns the number the table now holds, which may be older than the one offered. With
// nextReached_ at 7 and a stored row of score 500 and reached 3, writing 500 again returns 3 and
// writing 600 returns 7. The counter moves to 8 either way; gaps do no harm because only the order
// of the numbers counts.
std::int64_t SqliteLeaderboardStore::Upsert(sqlite3* db, const LeaderboardKey& key,
                                            const LeaderboardEntry& entry) {
  if (!upsert_) {
    upsert_ = std::make_unique<Statement>(db, kUpsert);
  } else {
    upsert_->Reset();
  }
  upsert_->Bind(1, key.board)
      .Bind(2, key.period)
      .Bind(3, entry.playerId)
      .Bind(4, entry.score)
      .Bind(5, nextReached_)
      .Bind(6, entry.country)
      .Bind(7, entry.name)
      .Bind(8, entry.metadata);
  const std::int64_t reached = upsert_->Step() ? upsert_->ColumnInt(0) : nextReached_;
  upsert_->Run();  // to the end, so the write is done
  upsert_->Reset();
  ++nextReached_;
  return reached;
}

std::vector<LeaderboardEntry> SqliteLeaderboardStore::Top(const LeaderboardKey& key,
                                                          std::size_t limit,
                                                          const std::string& country) {
  CheckKey(key);
  if (auto kept = tops_.Find(key, country, limit)) return *kept;
  // Taken before the read, so that the ticket handed to Keep covers a write landing while the rows
  // are being read.
  const LeaderboardTopCache::Ticket ticket = tops_.Begin(key, limit);
  std::vector<LeaderboardEntry> rows = ReadTop(key, limit, country);
  tops_.Keep(key, country, limit, ticket, rows);
  return rows;
}

std::vector<LeaderboardEntry> SqliteLeaderboardStore::ReadTop(const LeaderboardKey& key,
                                                              std::size_t limit,
                                                              const std::string& country) {
  // The first lookup does without the connection. On a miss the board is loaded and asked again
  // under one hold of the connection, and only if that also gives nothing does the sorted query
  // run.
  std::optional<std::vector<LeaderboardRanks::Row>> best = ranks_.Best(key, limit, country);
  if (!best) {
    best = access_.Run([&](sqlite3* db) {
      EnsureLoaded(db, key);
      return ranks_.Best(key, limit, country);
    });
  }
  if (!best) return ReadOrderedTop(key, limit, country);
  std::vector<LeaderboardEntry> rows;
  rows.reserve(best->size());
  for (auto& row : *best) {
    rows.push_back(LeaderboardEntry{std::move(row.playerId), row.score, std::move(row.country),
                                    std::string(), std::string()});
  }
  AddDetails(key, rows);
  return rows;
}

// Works through pointers into `rows`, so the order stays as it came and the vector must not be
// resized meanwhile. Without a usable pool every row is still in `missing` and is looked up on the
// shared connection. A row found in neither place keeps its empty name and metadata.
void SqliteLeaderboardStore::AddDetails(const LeaderboardKey& key,
                                        std::vector<LeaderboardEntry>& rows) {
  // Fills in what it finds; gives back the rows it did not find.
  auto fill = [&key](Statement& details, const std::vector<LeaderboardEntry*>& wanted) {
    std::vector<LeaderboardEntry*> missing;
    for (LeaderboardEntry* row : wanted) {
      details.Reset();
      details.Bind(1, key.board).Bind(2, key.period).Bind(3, row->playerId);
      if (details.Step()) {
        row->name = details.ColumnText(0);
        row->metadata = details.ColumnText(1);
      } else {
        missing.push_back(row);
      }
    }
    details.Reset();
    return missing;
  };
  std::vector<LeaderboardEntry*> missing;
  for (LeaderboardEntry& row : rows) missing.push_back(&row);
  if (readers_->Usable()) {
    // One snapshot for all the rows.
    missing = readers_->Run([&](SqliteReadPool::Connection& connection) {
      // Without the explicit transaction each SELECT could see a different commit. It has to end
      // on both paths, because resetting statements on return to the pool does not close it.
      connection.Prepared("BEGIN").Run();
      try {
        auto notFound = fill(connection.Prepared(kRowDetails), missing);
        connection.Prepared("COMMIT").Run();
        return notFound;
      } catch (...) {
        connection.Prepared("ROLLBACK").Run();
        throw;
      }
    });
  }
  // A row committed after the reader's snapshot began (the places have it
  // already) is there for the write connection.
  if (missing.empty()) return;
  access_.Run([&](sqlite3* db) {
    Statement details(db, kRowDetails);
    fill(details, missing);
  });
}

// With no index on the order, SQLite sorts the matching rows on each call. Equal scores go to the
// lower `reached`, so 3 comes before 7.
std::vector<LeaderboardEntry> SqliteLeaderboardStore::ReadOrderedTop(const LeaderboardKey& key,
                                                                     std::size_t limit,
                                                                     const std::string& country) {
  return access_.Run([&](sqlite3* db) {
    Statement query(db, country.empty() ? kWorldTop : kCountryTop);
    return TopRows(query, key, ToSqlLimit(limit), country);
  });
}

std::int64_t SqliteLeaderboardStore::PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                                             const std::string& country) {
  CheckKey(key);
  if (auto place = ranks_.PlaceOf(key, playerId, country)) return *place;
  return access_.Run([&](sqlite3* db) -> std::int64_t {
    EnsureLoaded(db, key);
    // Still no place after the load becomes -1.
    return ranks_.PlaceOf(key, playerId, country).value_or(-1);
  });
}

// Threads that missed together queue for the connection; the later ones find the board loaded and
// skip the table scan.
void SqliteLeaderboardStore::EnsureLoaded(sqlite3* db, const LeaderboardKey& key) {
  // Loaded behind the writes (holding the write connection), so none is
  // missed.
  if (!ranks_.Loaded(key)) ranks_.Load(key, RankRows(db, key));
}

// Needs no ORDER BY, since score, reached and player travel with each row and settle the order.
std::vector<LeaderboardRanks::Row> SqliteLeaderboardStore::RankRows(sqlite3* db,
                                                                    const LeaderboardKey& key) {
  Statement query(db,
                  "SELECT player, score, reached, country FROM leaderboard_rows"
                  " WHERE board = ?1 AND period = ?2");
  query.Bind(1, key.board).Bind(2, key.period);
  std::vector<LeaderboardRanks::Row> rows;
  while (query.Step()) {
    rows.push_back(
        {query.ColumnText(0), query.ColumnInt(1), query.ColumnInt(2), query.ColumnText(3)});
  }
  return rows;
}

}  // namespace marbleth
