#include "server/storage/SqliteTransaction.h"

#include "server/DatabaseError.h"
#include "server/Statement.h"

namespace marbleth {

SqliteTransaction::SqliteTransaction(sqlite3* db) : db_(db) {
  Statement(db_, "BEGIN IMMEDIATE").Run();
}

SqliteTransaction::~SqliteTransaction() {
  if (committed_) return;
  try {
    Statement(db_, "ROLLBACK").Run();
  } catch (const DatabaseError&) {
    // SQLite has already rolled back when the failure ended the transaction.
  }
}

void SqliteTransaction::Commit() {
  Statement(db_, "COMMIT").Run();
  committed_ = true;
}

}  // namespace marbleth
