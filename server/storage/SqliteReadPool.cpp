/*
 * Lends SQLite read connections to one borrower at a time, opening them on demand. Acquire prefers
 * an idle connection, opens a new one while fewer than `size_` exist, and otherwise waits for
 * Release. mutex_ guards the idle list and the count, but is not held while a connection is opened
 * or reset.
 */
#include "server/storage/SqliteReadPool.h"

#include <sqlite3.h>

#include <utility>

namespace marbleth {

namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

// The destructor does not run when a constructor throws, so both failure paths close the handle
// themselves.
SqliteReadPool::Connection::Connection(const std::string& path) {
  // Read-write at the file level (a WAL reader may have to recover the
  // shared index), query-only at the SQL level.
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + path + " for reading: " + message);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  try {
    Statement(db_, "PRAGMA query_only=1").Run();
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

SqliteReadPool::Connection::~Connection() {
  statements_.clear();  // finalized before the connection closes
  sqlite3_close(db_);
}

Statement& SqliteReadPool::Connection::Prepared(const char* sql) {
  // A failed prepare leaves a null entry, so the next call for this text tries again.
  auto& statement = statements_[sql];
  if (!statement) {
    statement = std::make_unique<Statement>(db_, sql);
  } else {
    statement->Reset();
  }
  return *statement;
}

void SqliteReadPool::Connection::ResetAll() {
  for (auto& [sql, statement] : statements_) statement->Reset();
}

SqliteReadPool::SqliteReadPool(std::string path, std::size_t size)
    : path_(std::move(path)), size_(size == 0 ? 1 : size) {}

SqliteReadPool::~SqliteReadPool() = default;

std::unique_ptr<SqliteReadPool::Connection> SqliteReadPool::Acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  idleReady_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
  if (!idle_.empty()) {
    std::unique_ptr<Connection> connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
  }
  // The slot is claimed before unlocking, so threads opening at once cannot exceed `size_`. A
  // failed open gives it back and wakes a waiter to try.
  ++open_;
  lock.unlock();
  try {
    return std::make_unique<Connection>(path_);
  } catch (...) {
    lock.lock();
    --open_;
    idleReady_.notify_one();
    throw;
  }
}

void SqliteReadPool::Release(std::unique_ptr<Connection> connection) {
  connection->ResetAll();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  idleReady_.notify_one();
}

}  // namespace marbleth
