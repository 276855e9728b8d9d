/*
 * Opens Storage with different addresses and checks which backend answers and how bad input is
 * refused. An empty address puts the tables into the SQLite database passed in, and a host:port
 * address leads to Redis. Schema numbers live in the database's meta values, so the upgrade tests
 * change those by hand and then open the storage again. The Redis test is skipped when no server
 * can be started.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "server/storage/Storage.h"
#include "server/storage/StorageError.h"
#include "tests/server/TempDir.h"
#include "tests/server/storage/RedisTestServer.h"

namespace marbleth {
namespace {

class StorageTest : public testing::Test {
 protected:
  TempDir dir_;
  // Declared after dir_ because its file lies in that folder; members are destroyed in reverse, so
  // the database goes before the folder.
  Database database_{(dir_.Path() / "marbleth.sqlite").string()};
};

TEST_F(StorageTest, AnEmptyAddressKeepsEverythingInTheServersSqliteFile) {
  auto storage = Storage::Open("", database_);
  EXPECT_EQ(storage->Description(), "sqlite");
  storage->Documents().Put("c", "d", DocumentStore::Json{{"a", 1}});
  // Ends the first storage before the second opens. The Database object stays the same, so only
  // the storage layer starts afresh.
  storage.reset();
  // A second opening (the next server start) finds the data and keeps the schema.
  auto reopened = Storage::Open("", database_);
  EXPECT_EQ(reopened->Documents().Get("c", "d"), (DocumentStore::Json{{"a", 1}}));
  EXPECT_EQ(database_.GetMeta("schema.documents"), "1");
  EXPECT_EQ(database_.GetMeta("schema.leaderboard"), "2");
}

// The first leaderboard tables kept two indexes of the order, which the
// places in memory made unneeded: a file from then loses them and keeps
// its rows.
TEST_F(StorageTest, LeaderboardTablesOfTheFirstVersionLoseTheirOrderIndexes) {
  const LeaderboardKey week{"11", "2026-W52"};
  Storage::Open("", database_)->Leaderboards().Put(week, {"p1", 5, "IL", "Dana", "{}"});
  // Opening has already made the current tables, so the two old indexes are added by hand to get
  // the earlier layout.
  database_.WithConnection([](sqlite3* db) {
    Statement(db,
              "CREATE INDEX leaderboard_world_order"
              " ON leaderboard_rows (board, period, score DESC, reached, player)")
        .Run();
    Statement(db,
              "CREATE INDEX leaderboard_country_order"
              " ON leaderboard_rows (board, period, country, score DESC, reached, player)")
        .Run();
  });
  // Must come after the first opening, which leaves the number at 2. Setting it back to 1 is what
  // makes the next opening run the upgrade.
  database_.SetMeta("schema.leaderboard", "1");

  auto reopened = Storage::Open("", database_);
  EXPECT_EQ(database_.GetMeta("schema.leaderboard"), "2");
  const std::int64_t indexes = database_.WithConnection([](sqlite3* db) {
    Statement count(db,
                    "SELECT COUNT(*) FROM sqlite_master"
                    " WHERE type = 'index' AND name LIKE 'leaderboard_%_order'");
    // COUNT gives one row even for no matches, so -1 can only mean that the query gave no row and
    // cannot pass for 0.
    return count.Step() ? count.ColumnInt(0) : -1;
  });
  EXPECT_EQ(indexes, 0);
  reopened->Leaderboards().Put(week, {"p2", 9, "IL", "Noa", "{}"});
  // The row from before the upgrade and the one from after it must both be there, the score of 9
  // ahead of the score of 5.
  auto rows = reopened->Leaderboards().Top(week, 10, "IL");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Noa");
  EXPECT_EQ(rows[1].name, "Dana");
}

TEST_F(StorageTest, TablesFromANewerServerAreRefused) {
  // One above the 2 that this server writes itself.
  database_.SetMeta("schema.leaderboard", "3");
  EXPECT_THROW(Storage::Open("", database_), StorageError);
}

TEST_F(StorageTest, MalformedAddressesAreRefusedWithTheirProblem) {
  struct Case {
    const char* address;
    const char* says;
  };
  // Each address has one problem. 65536 is one above the highest TCP port, 12a and +12 catch
  // number parsing that is too lenient, and ::1:6379 does not show where the host ends.
  for (const Case& c :
       {Case{"localhost", "host:port"}, Case{":6379", "host is empty"}, Case{"host:", "port"},
        Case{"host:0", "port"}, Case{"host:65536", "port"}, Case{"host:12a", "port"},
        Case{"host:+12", "port"}, Case{"::1:6379", "brackets"}}) {
    try {
      Storage::Open(c.address, database_);
      ADD_FAILURE() << c.address << " was accepted";
    } catch (const std::invalid_argument& e) {
      // The message must name both the problem and the address as it was given.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.address), std::string::npos) << e.what();
    }
  }
}

TEST_F(StorageTest, AnUnreachableRedisFailsAtOnceWithItsAddress) {
  // Port 1 on loopback: nothing listens there.
  try {
    // Opening itself has to connect, or this would only fail at the first use of a store.
    Storage::Open("127.0.0.1:1", database_);
    FAIL() << "opened a store nobody serves";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:1"), std::string::npos) << e.what();
  }
}

TEST_F(StorageTest, AHostPortAddressOpensRedis) {
  std::string why;
  RedisTestServer* server = RedisTestServer::Shared(&why);
  if (server == nullptr) GTEST_SKIP() << why;
  auto storage = Storage::Open(server->Address(), database_);
  EXPECT_EQ(storage->Description(), "redis " + server->Address());
}

}  // namespace
}  // namespace marbleth
