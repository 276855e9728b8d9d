#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "server/WalCheckpointer.h"
#include "tests/server/TempDir.h"

namespace marbleth {
namespace {

// Frames in the file's write-ahead log, as a passive checkpoint by another
// connection reports them.
int LogFrames(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  int log = -1;
  int copied = -1;
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
  sqlite3_close(db);
  return log;
}

void Exec(sqlite3* db, const char* sql) {
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

TEST(WalCheckpointer, ALongLogIsCopiedBackWithoutTheWriterAndStartsAgain) {
  TempDir dir;
  const std::string path = (dir.Path() / "log.sqlite").string();
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
  Exec(writer, "PRAGMA journal_mode=WAL");
  Exec(writer, "PRAGMA wal_autocheckpoint=0");  // only the checkpointer copies
  Exec(writer, "CREATE TABLE t (v BLOB)");
  {
    WalCheckpointer checkpointer(writer, path);
    // One commit of about 1,500 pages: past the wake-up mark.
    Exec(writer, "INSERT INTO t VALUES (randomblob(6000000))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (checkpointer.Passes() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(checkpointer.Passes(), 1);
    // Everything was copied, so the next commit writes the log from its start.
    Exec(writer, "INSERT INTO t VALUES (1)");
    EXPECT_LT(LogFrames(path), 20);
  }
  // A small commit after the checkpointer is gone wakes nothing.
  Exec(writer, "INSERT INTO t VALUES (2)");
  sqlite3_close(writer);
}

}  // namespace
}  // namespace marbleth
