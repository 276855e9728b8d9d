/*
 * Exercises the SQLite wrapper against real files, each in a temporary folder of its own. Values
 * go in and out through the meta calls, while WithConnection hands the raw connection to a
 * Statement where a test needs its own SQL. Tests about stored state close one Database and open
 * another on the same path.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "tests/server/TempDir.h"

namespace marbleth {
namespace {

std::string DbPath(const TempDir& dir) {
  return (dir.Path() / "marbleth.sqlite").string();
}

TEST(Database, OpensANewFileInWalModeAtTheCurrentSchema) {
  TempDir dir;
  // The folder is declared before the database, so the database is destroyed first and the folder
  // after it.
  Database db(DbPath(dir));
  EXPECT_EQ(db.JournalMode(), "wal");
  EXPECT_EQ(db.SchemaVersion(), Database::kSchemaVersion);
  EXPECT_TRUE(db.Ping());
  EXPECT_FALSE(db.GetMeta("anything").has_value());
}

TEST(Database, MetaValuesAreReplacedAndSurviveReopening) {
  TempDir dir;
  {
    Database db(DbPath(dir));
    db.SetMeta("owner", "first");
    db.SetMeta("owner", "second");
    db.SetMeta("emoji", "\xF0\x9F\x98\x80 and a NUL-free quote ' \"");
  }
  Database reopened(DbPath(dir));
  EXPECT_EQ(reopened.SchemaVersion(), Database::kSchemaVersion);
  EXPECT_EQ(reopened.GetMeta("owner"), "second");
  EXPECT_EQ(reopened.GetMeta("emoji"), "\xF0\x9F\x98\x80 and a NUL-free quote ' \"");
}

TEST(Database, KeysAndValuesNeverBecomeSql) {
  TempDir dir;
  Database db(DbPath(dir));
  // If the text were pasted into the statement, the quote would end the literal and the rest would
  // drop the table; the second write and read show that the table is still there.
  const std::string hostile = "x'); DROP TABLE meta; --";
  db.SetMeta(hostile, hostile);
  EXPECT_EQ(db.GetMeta(hostile), hostile);
  db.SetMeta("after", "still here");
  EXPECT_EQ(db.GetMeta("after"), "still here");
}

TEST(Database, RefusesAFileFromANewerServer) {
  TempDir dir;
  {
    Database db(DbPath(dir));
    db.WithConnection([](sqlite3* connection) {
      // Stamps the file with 99 as its schema version; the block then ends the first Database, so
      // the next constructor meets the stamp in the file.
      Statement(connection, "UPDATE schema_version SET version = 99").Run();
    });
  }
  EXPECT_THROW(Database{DbPath(dir)}, DatabaseError);
}

TEST(Database, FailsClearlyWhenTheFolderIsMissing) {
  TempDir dir;
  try {
    Database db((dir.Path() / "no" / "such" / "folder" / "db.sqlite").string());
    FAIL() << "opened a file in a missing folder";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos) << e.what();
  }
}

TEST(Database, ManyThreadsWriteAndReadAtOnce) {
  TempDir dir;
  Database db(DbPath(dir));
  constexpr int kThreads = 8;
  constexpr int kWrites = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&db, t] {
      for (int i = 0; i < kWrites; ++i) {
        std::string key = std::to_string(t);
        // Builds keys such as k3-17 for thread 3, write 17; no two writes share a key, so 8
        // threads of 50 writes must leave 400 rows.
        key.insert(0, 1, 'k').append(1, '-').append(std::to_string(i));
        db.SetMeta(key, std::to_string(i));
        EXPECT_EQ(db.GetMeta(key), std::to_string(i));
        EXPECT_TRUE(db.Ping());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  auto count = db.WithConnection([](sqlite3* connection) {
    Statement query(connection, "SELECT COUNT(*) FROM meta");
    return query.Step() ? query.ColumnInt(0) : -1;
  });
  EXPECT_EQ(count, kThreads * kWrites);
}

}  // namespace
}  // namespace marbleth
