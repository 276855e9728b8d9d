#include "server/storage/SqliteDeviceIdentityStore.h"

#include <sqlite3.h>

#include "server/Statement.h"

namespace marbleth {

namespace {

const std::vector<std::vector<const char*>>& SchemaSteps() {
  static const std::vector<std::vector<const char*>> steps{
      {
          "CREATE TABLE device_identities ("
          " player TEXT PRIMARY KEY NOT NULL, record TEXT NOT NULL) WITHOUT ROWID",
      },
      {
          "ALTER TABLE device_identities ADD COLUMN played INTEGER NOT NULL DEFAULT 0",
      },
  };
  return steps;
}

// Takes the open connection instead of calling Run itself, so BindIfAbsent can use it while
// already holding the connection.
std::optional<std::string> ReadRecord(sqlite3* db, const std::string& playerId) {
  Statement query(db, "SELECT record FROM device_identities WHERE player = ?1");
  query.Bind(1, playerId);
  if (!query.Step()) return std::nullopt;
  return query.ColumnText(0);
}

}  // namespace

SqliteDeviceIdentityStore::SqliteDeviceIdentityStore(Database& database) : access_(database) {
  access_.EnsureSchema("device_identities", SchemaSteps());
}

std::string SqliteDeviceIdentityStore::BindIfAbsent(const std::string& playerId,
                                                    const std::string& record) {
  return access_.Run([&](sqlite3* db) {
    Statement(db,
              "INSERT INTO device_identities (player, record) VALUES (?1, ?2)"
              " ON CONFLICT (player) DO NOTHING")
        .Bind(1, playerId)
        .Bind(2, record)
        .Run();
    // Reading back under the same hold tells the caller which record counts. If the player already
    // had record A and B is offered, the insert does nothing and A is returned; for a new player
    // it is B.
    return ReadRecord(db, playerId).value_or(std::string());
  });
}

bool SqliteDeviceIdentityStore::SetPlayed(const std::string& playerId) {
  return access_.Run([&](sqlite3* db) {
    Statement(db, "UPDATE device_identities SET played = 1 WHERE player = ?1 AND played = 0")
        .Bind(1, playerId)
        .Run();
    return sqlite3_changes(db) == 1;
  });
}

bool SqliteDeviceIdentityStore::PlayedMark(const std::string& playerId) {
  return access_.Run([&](sqlite3* db) {
    Statement query(db, "SELECT played FROM device_identities WHERE player = ?1");
    query.Bind(1, playerId);
    return query.Step() && query.ColumnInt(0) != 0;
  });
}

std::optional<std::string> SqliteDeviceIdentityStore::Record(const std::string& playerId) {
  return access_.Run([&](sqlite3* db) { return ReadRecord(db, playerId); });
}

}  // namespace marbleth
