/*
 * Owns one SQLite connection, shared by threads under mutex_. The constructor opens the file, sets
 * the connection up, brings the schema up to date and only then starts the checkpointer; a failure
 * at any step closes the connection and throws. Public calls take the lock and run one short
 * statement each.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <vector>

#include "server/DatabaseError.h"

namespace marbleth {

namespace {

// How long SQLite keeps retrying a locked database before a statement fails as busy.
constexpr int kBusyTimeoutMs = 5000;

// Schema steps; step N brings a version N-1 file to version N. Append only:
// a released step never changes.
struct Migration {
  int version;
  std::vector<const char*> statements;
};

const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> migrations{
      {1, {"CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"}},
  };
  return migrations;
}

// Rolls back unless committed, so a failed step leaves the file as it was.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not halfway
  // through a step.
  explicit Transaction(sqlite3* db) : db_(db) { Statement(db_, "BEGIN IMMEDIATE").Run(); }
  ~Transaction() {
    if (committed_) return;
    // The destructor may run while another exception is unwinding, where a second one would end
    // the program.
    try {
      Statement(db_, "ROLLBACK").Run();
    } catch (const DatabaseError&) {
      // SQLite has already rolled back when the failure ended the transaction.
    }
  }
  void Commit() {
    Statement(db_, "COMMIT").Run();
    // Set only after COMMIT succeeds, so a failed commit is still rolled back.
    committed_ = true;
  }

 private:
  sqlite3* db_;
  bool committed_ = false;
};

}  // namespace

Database::Database(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it must be closed; the
    // message is copied first because closing frees it. Closing a null handle does nothing.
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + path + ": " + message);
  }
  // The destructor does not run for an object whose constructor throws, so the connection is
  // closed here.
  try {
    Configure();
    Migrate();
    const char* file = sqlite3_db_filename(db_, "main");
    if (file && *file) checkpointer_ = std::make_unique<WalCheckpointer>(db_, file);
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

Database::~Database() {
  checkpointer_.reset();  // its thread ends before the connection does
  sqlite3_close(db_);
}

void Database::Configure() {
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  Statement wal(db_, "PRAGMA journal_mode=WAL");
  if (!wal.Step() || wal.ColumnText(0) != "wal") {
    throw DatabaseError("sqlite: the data folder does not support WAL journaling");
  }
  // With WAL, NORMAL may lose the latest commits in a power cut but does not corrupt the file.
  Statement(db_, "PRAGMA synchronous=NORMAL").Run();
  // SQLite sets this per connection, so it is needed at every open.
  Statement(db_, "PRAGMA foreign_keys=ON").Run();
}

void Database::Migrate() {
  Statement(db_,
            "CREATE TABLE IF NOT EXISTS schema_version ("
            "id INTEGER PRIMARY KEY CHECK (id = 1), version INTEGER NOT NULL)")
      .Run();
  // Gives a new file version 0 and leaves an existing row alone; the CHECK on id keeps the table
  // to one row.
  Statement(db_, "INSERT OR IGNORE INTO schema_version (id, version) VALUES (1, 0)").Run();

  int version = StoredVersion();
  if (version > kSchemaVersion) {
    throw DatabaseError("sqlite: schema version " + std::to_string(version) +
                        " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
  }
  for (const auto& migration : Migrations()) {
    if (migration.version <= version) continue;
    Transaction transaction(db_);
    for (const char* sql : migration.statements) Statement(db_, sql).Run();
    // Written in the same transaction as the step's statements, so the stored version and the
    // tables change together or not at all.
    Statement(db_, "UPDATE schema_version SET version = ?1 WHERE id = 1")
        .Bind(1, std::int64_t{migration.version})
        .Run();
    transaction.Commit();
  }
}

// Takes no lock: SchemaVersion already holds mutex_, which cannot be locked twice by one thread,
// and during construction no other thread has the object.
int Database::StoredVersion() {
  Statement query(db_, "SELECT version FROM schema_version WHERE id = 1");
  return query.Step() ? static_cast<int>(query.ColumnInt(0)) : 0;
}

int Database::SchemaVersion() {
  std::lock_guard<std::mutex> lock(mutex_);
  return StoredVersion();
}

std::string Database::JournalMode() {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement query(db_, "PRAGMA journal_mode");
  return query.Step() ? query.ColumnText(0) : std::string();
}

std::optional<std::string> Database::GetMeta(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement query(db_, "SELECT value FROM meta WHERE key = ?1");
  query.Bind(1, key);
  // A missing key gives nullopt, which differs from a stored empty text.
  if (!query.Step()) return std::nullopt;
  return query.ColumnText(0);
}

void Database::SetMeta(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Inserts or overwrites in one statement, so a repeated key keeps a single row with the latest
  // value.
  Statement(db_,
            "INSERT INTO meta (key, value) VALUES (?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .Bind(1, key)
      .Bind(2, value)
      .Run();
}

// Waits for the lock like any other call, and turns a database error into false so that a health
// check gets an answer instead of an exception.
bool Database::Ping() {
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(db_, "SELECT 1");
    return query.Step() && query.ColumnInt(0) == 1;
  } catch (const DatabaseError&) {
    return false;
  }
}

}  // namespace marbleth
