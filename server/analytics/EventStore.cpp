#include "server/analytics/EventStore.h"

#include <sqlite3.h>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/Statement.h"
#include "server/storage/SqliteAccess.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {

const std::vector<std::vector<const char*>>& SchemaSteps() {
  static const std::vector<std::vector<const char*>> steps{
      {
          // Files from before the schema was versioned already hold it.
          "CREATE TABLE IF NOT EXISTS events ("
          " id INTEGER PRIMARY KEY, day TEXT NOT NULL, name TEXT NOT NULL,"
          " params TEXT NOT NULL)",
      },
      {
          "CREATE INDEX events_day ON events (day)",
          "CREATE TABLE event_days ("
          " day TEXT NOT NULL, name TEXT NOT NULL, count INTEGER NOT NULL,"
          " PRIMARY KEY (day, name)) WITHOUT ROWID",
          "CREATE TABLE event_day_params ("
          " day TEXT NOT NULL, name TEXT NOT NULL, param TEXT NOT NULL, value TEXT NOT NULL,"
          " count INTEGER NOT NULL, PRIMARY KEY (day, name, param, value)) WITHOUT ROWID",
          "CREATE TABLE event_quota ("
          " day TEXT NOT NULL, client TEXT NOT NULL, count INTEGER NOT NULL,"
          " PRIMARY KEY (day, client)) WITHOUT ROWID",
      },
  };
  return steps;
}

// One prepared insert reused for every row of a batch (a batch may hold
// hundreds of rows).
class BatchInsert {
 public:
  explicit BatchInsert(sqlite3* db) : db_(db) {
    // When preparing fails, SQLite leaves stmt_ null. That matters because a constructor that
    // throws never reaches the destructor, so there must be nothing to finalize.
    if (sqlite3_prepare_v2(db, "INSERT INTO events (day, name, params) VALUES (?, ?, ?)", -1,
                           &stmt_, nullptr) != SQLITE_OK) {
      Fail();
    }
  }
  ~BatchInsert() { sqlite3_finalize(stmt_); }
  // The object owns its statement; a copy would finalize it a second time.
  BatchInsert(const BatchInsert&) = delete;
  BatchInsert& operator=(const BatchInsert&) = delete;

  void Row(const StoredEvent& event) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset. On the first
    // row the reset does nothing.
    sqlite3_reset(stmt_);
    Text(1, event.day);
    Text(2, event.name);
    Text(3, event.params);
    if (sqlite3_step(stmt_) != SQLITE_DONE) Fail();
  }

 private:
  void Text(int index, const std::string& value) {
    // The explicit length keeps NUL bytes inside a text, and SQLITE_TRANSIENT makes SQLite take
    // its own copy.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      Fail();
    }
  }
  [[noreturn]] void Fail() { throw DatabaseError(std::string("events: ") + sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t QuotaUsed(sqlite3* db, const std::string& day, const std::string& client) {
  Statement read(db, "SELECT count FROM event_quota WHERE day = ?1 AND client = ?2");
  read.Bind(1, day).Bind(2, client);
  return read.Step() ? read.ColumnInt(0) : 0;
}

void AddToQuota(sqlite3* db, const std::string& day, const std::string& client,
                std::int64_t events) {
  Statement(db,
            "INSERT INTO event_quota (day, client, count) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (day, client) DO UPDATE SET count = count + excluded.count")
      .Bind(1, day)
      .Bind(2, client)
      .Bind(3, events)
      .Run();
}

}  // namespace

EventStore::EventStore(Database& database) : database_(database) {
  SqliteAccess(database).EnsureSchema("events", SchemaSteps());
}

bool EventStore::Insert(const std::vector<StoredEvent>& batch, const std::string& client,
                        const std::string& today, std::int64_t dayCap) {
  if (batch.empty()) return true;
  const auto size = static_cast<std::int64_t>(batch.size());
  return database_.WithConnection([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    if (QuotaUsed(db, today, client) + size > dayCap) return false;
    AddToQuota(db, today, client, size);
    BatchInsert insert(db);
    for (const StoredEvent& event : batch) insert.Row(event);
    transaction.Commit();
    return true;
  });
}

std::vector<std::string> EventStore::RawDaysBefore(const std::string& cutoffDay) {
  return database_.WithConnection([&](sqlite3* db) {
    Statement select(db, "SELECT DISTINCT day FROM events WHERE day < ?1 ORDER BY day");
    select.Bind(1, cutoffDay);
    std::vector<std::string> days;
    while (select.Step()) days.push_back(select.ColumnText(0));
    return days;
  });
}

std::int64_t EventStore::RollUpChunk(const std::string& day) {
  return database_.WithConnection([&](sqlite3* db) -> std::int64_t {
    SqliteTransaction transaction(db);
    Statement last(db,
                   "SELECT COUNT(*), MAX(id) FROM"
                   " (SELECT id FROM events WHERE day = ?1 ORDER BY id LIMIT ?2)");
    last.Bind(1, day).Bind(2, kRollUpChunk);
    last.Step();
    const std::int64_t rows = last.ColumnInt(0);
    if (rows == 0) return 0;
    const std::int64_t lastId = last.ColumnInt(1);
    last.Reset();
    Statement(db,
              "INSERT INTO event_days (day, name, count)"
              " SELECT day, name, COUNT(*) FROM events WHERE day = ?1 AND id <= ?2"
              " GROUP BY name"
              " ON CONFLICT (day, name) DO UPDATE SET count = count + excluded.count")
        .Bind(1, day)
        .Bind(2, lastId)
        .Run();
    Statement(db,
              "INSERT INTO event_day_params (day, name, param, value, count)"
              " SELECT e.day, e.name, p.key, p.value, COUNT(*)"
              " FROM events AS e, json_each(e.params) AS p"
              " WHERE e.day = ?1 AND e.id <= ?2 GROUP BY e.name, p.key, p.value"
              " ON CONFLICT (day, name, param, value)"
              " DO UPDATE SET count = count + excluded.count")
        .Bind(1, day)
        .Bind(2, lastId)
        .Run();
    Statement(db, "DELETE FROM events WHERE day = ?1 AND id <= ?2")
        .Bind(1, day)
        .Bind(2, lastId)
        .Run();
    transaction.Commit();
    return rows;
  });
}

std::int64_t EventStore::RollUpBefore(const std::string& cutoffDay, const std::string& today) {
  std::int64_t rolled = 0;
  // Chunk by chunk, each under the lock on its own, so other writers of the
  // file get their turns while a day of a million events rolls up.
  for (const std::string& day : RawDaysBefore(cutoffDay)) {
    while (std::int64_t rows = RollUpChunk(day)) rolled += rows;
  }
  database_.WithConnection([&](sqlite3* db) {
    Statement(db, "DELETE FROM event_quota WHERE day < ?1").Bind(1, today).Run();
  });
  return rolled;
}

std::vector<EventStore::Count> EventStore::Counts(const std::string& fromDay,
                                                  const std::string& toDay) {
  return database_.WithConnection([&](sqlite3* db) {
    Statement select(db,
                     "SELECT day, name, SUM(n) FROM ("
                     " SELECT day, name, COUNT(*) AS n FROM events"
                     "  WHERE (?1 = '' OR day >= ?1) AND (?2 = '' OR day <= ?2)"
                     "  GROUP BY day, name"
                     " UNION ALL"
                     " SELECT day, name, count AS n FROM event_days"
                     "  WHERE (?1 = '' OR day >= ?1) AND (?2 = '' OR day <= ?2))"
                     " GROUP BY day, name ORDER BY day, name");
    select.Bind(1, fromDay).Bind(2, toDay);
    std::vector<Count> counts;
    while (select.Step()) {
      counts.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnInt(2)});
    }
    return counts;
  });
}

}  // namespace marbleth
