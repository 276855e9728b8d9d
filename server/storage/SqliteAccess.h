#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/storage/StorageError.h"

struct sqlite3;

namespace marbleth {

// How the SQLite stores reach the server's Database: one connection shared
// under its lock (so the stores are thread-safe by serialising calls), with
// SQLite failures turned into StorageError. The Database outlives the store.
class SqliteAccess {
 public:
  explicit SqliteAccess(Database& database) : database_(database) {}

  // Runs `fn(sqlite3*)` holding the connection; returns what it returns.
  template <class Fn>
  auto Run(Fn&& fn) {
    try {
      return database_.WithConnection(std::forward<Fn>(fn));
    } catch (const DatabaseError& e) {
      throw StorageError(e.what());
    }
  }

  // Brings the tables of one store to `version`: a store whose recorded
  // version (meta key "schema.<store>") is lower runs `steps[v]` for each
  // version v it lacks (steps[0] makes version 1), each step in one
  // transaction. A file from a newer server is refused with StorageError.
  void EnsureSchema(const std::string& store, const std::vector<std::vector<const char*>>& steps);

 private:
  Database& database_;
};

}  // namespace marbleth
