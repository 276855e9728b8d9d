#pragma once

struct sqlite3;

namespace marbleth {

// Runs BEGIN IMMEDIATE on construction and rolls back on destruction unless
// committed. Use inside SqliteAccess::Run.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(sqlite3* db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  sqlite3* db_;
  bool committed_ = false;
};

}  // namespace marbleth
