#pragma once
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace marbleth {

// One prepared SQLite statement. Values reach SQL only through Bind, never by
// pasting text into the statement. Not thread-safe: use it while holding the
// Database lock (Database::WithConnection). Throws DatabaseError on failure.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, as in SQLite.
  Statement& Bind(int index, const std::string& text);
  Statement& Bind(int index, std::int64_t value);

  // Advances to the next row: true when a row is ready, false when done.
  bool Step();
  // Runs a statement that returns no rows to completion.
  void Run();
  // Makes a kept statement ready for its next use: back before its first
  // row, every parameter unbound.
  void Reset();

  // Columns of the current row, numbered from 0.
  std::string ColumnText(int column) const;
  std::int64_t ColumnInt(int column) const;

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace marbleth
