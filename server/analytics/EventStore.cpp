/*
 * Writes batches of analytics events to one SQLite table and reads them back as totals per day and
 * name. The constructor creates the table, so Insert and Counts can rely on it. Insert prepares a
 * single statement inside a transaction and runs it once for each event; a failure throws before
 * the commit.
 */
#include "server/analytics/EventStore.h"

#include <sqlite3.h>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/Statement.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {
// One prepared insert reused for every row of a batch (Statement has no
// reset, and a batch may hold hundreds of rows).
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
}  // namespace

EventStore::EventStore(Database& database) : database_(database) {
  database_.WithConnection([](sqlite3* db) {
    Statement(db,
              "CREATE TABLE IF NOT EXISTS events ("
              " id INTEGER PRIMARY KEY, day TEXT NOT NULL, name TEXT NOT NULL,"
              " params TEXT NOT NULL)")
        .Run();
  });
}

void EventStore::Insert(const std::vector<StoredEvent>& batch) {
  if (batch.empty()) return;
  database_.WithConnection([&](sqlite3* db) {
    // Declared before the insert so that it is destroyed after it: the statement is finalized
    // before the transaction ends, also when a row throws.
    SqliteTransaction transaction(db);
    BatchInsert insert(db);
    for (const StoredEvent& event : batch) insert.Row(event);
    transaction.Commit();
  });
}

std::vector<EventStore::Count> EventStore::Counts(const std::string& fromDay,
                                                  const std::string& toDay) {
  return database_.WithConnection([&](sqlite3* db) {
    // An empty bound makes its half of the condition true for every row. Comparing days as text
    // works because they are zero-padded with the year first: "2025-09-30" sorts before
    // "2025-12-24".
    Statement select(db,
                     "SELECT day, name, COUNT(*) FROM events"
                     " WHERE (?1 = '' OR day >= ?1) AND (?2 = '' OR day <= ?2)"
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
