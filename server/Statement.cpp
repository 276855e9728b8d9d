/*
 * Runs prepared SQL through the SQLite C API and turns a failed prepare, bind or step into a
 * DatabaseError that carries the connection's last message.
 */
#include "server/Statement.h"

#include <sqlite3.h>

#include "server/DatabaseError.h"

namespace marbleth {

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
  // On failure SQLite leaves stmt_ null, so nothing leaks although the destructor does not run for
  // a half-built object.
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    Fail(std::string("prepare \"") + sql + "\"");
  }
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, const std::string& text) {
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail("bind");
  }
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail("bind");
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail("step");
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  // sqlite3_reset keeps the bound values, so they are cleared separately. Its result is ignored:
  // it repeats the last step's error, which Step has already thrown.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string Statement::ColumnText(int column) const {
  // The text is fetched before its byte count because fetching may convert the value and change
  // its length.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

void Statement::Fail(const std::string& what) const {
  throw DatabaseError("sqlite " + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace marbleth
