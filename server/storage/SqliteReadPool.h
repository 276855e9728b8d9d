#pragma once
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/DatabaseError.h"
#include "server/Statement.h"
#include "server/storage/StorageError.h"

struct sqlite3;

namespace marbleth {

// Read-only connections to the server's SQLite file for queries that need
// not wait for the writer: in WAL mode each reads the last committed state
// while the write connection goes on. A thread borrows an idle connection
// (or opens one, up to `size`; beyond that it waits) and gives it back.
// Each connection keeps its prepared statements for the next borrower.
// SQLite failures throw StorageError.
class SqliteReadPool {
 public:
  class Connection {
   public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The kept statement for `sql` (a string literal: kept by its
    // address), reset and unbound.
    Statement& Prepared(const char* sql);
    // Ends every kept statement's read, so an idle connection holds no
    // snapshot (which would keep the WAL from being checkpointed).
    void ResetAll();

   private:
    sqlite3* db_ = nullptr;
    std::map<const char*, std::unique_ptr<Statement>> statements_;
  };

  // `path` is the database file; "" (an in-memory database) gives no pool,
  // and Usable() is false.
  SqliteReadPool(std::string path, std::size_t size);
  ~SqliteReadPool();
  SqliteReadPool(const SqliteReadPool&) = delete;
  SqliteReadPool& operator=(const SqliteReadPool&) = delete;

  bool Usable() const { return !path_.empty(); }

  // Runs `fn(Connection&)` on a borrowed connection; returns what it returns.
  template <class Fn>
  auto Run(Fn&& fn) {
    try {
      Borrowed borrowed(*this);
      return fn(*borrowed.connection);
    } catch (const DatabaseError& e) {
      throw StorageError(e.what());
    }
  }

 private:
  struct Borrowed {
    explicit Borrowed(SqliteReadPool& pool) : pool(pool), connection(pool.Acquire()) {}
    ~Borrowed() { pool.Release(std::move(connection)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    SqliteReadPool& pool;
    std::unique_ptr<Connection> connection;
  };

  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);

  std::string path_;
  std::size_t size_;
  std::mutex mutex_;
  std::condition_variable idleReady_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace marbleth
