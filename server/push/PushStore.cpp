/*
 * Keeps device tokens and the grants queued for them in two SQLite tables, with each statement run
 * inside Database::WithConnection. Register hands out a token but stores only its hash, so
 * DeviceFor and SendTo hash the token they are given to find the device again. SendTo and
 * SendToAll add rows, Pending and After read them without changing them, and Acknowledge deletes
 * them by device id and message id.
 */
#include "server/push/PushStore.h"

#include "server/Database.h"
#include "server/RandomToken.h"
#include "server/Statement.h"
#include "server/storage/Sha256.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {
constexpr std::size_t kTokenBytes = 32;

// The columns must come as id, device_id, type, amount, the field order of PushMessage; the
// queries in Pending and After both select them so.
std::vector<PushMessage> ReadMessages(Statement& select) {
  std::vector<PushMessage> messages;
  while (select.Step()) {
    messages.push_back(
        {select.ColumnInt(0), select.ColumnText(1), select.ColumnText(2), select.ColumnInt(3)});
  }
  return messages;
}
}  // namespace

PushStore::PushStore(Database& database) : database_(database) {
  database_.WithConnection([](sqlite3* db) {
    Statement(db,
              "CREATE TABLE IF NOT EXISTS push_devices ("
              " device_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE,"
              " registered INTEGER NOT NULL)")
        .Run();
    // AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, so a reader that goes on
    // from its last id with After does not miss a later message.
    Statement(db,
              "CREATE TABLE IF NOT EXISTS push_messages ("
              " id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL,"
              " type TEXT NOT NULL, amount INTEGER NOT NULL, created INTEGER NOT NULL)")
        .Run();
    // Holds a device's messages in id order, so Pending needs neither a table scan nor a sort.
    Statement(db,
              "CREATE INDEX IF NOT EXISTS push_messages_device ON push_messages (device_id, id)")
        .Run();
  });
}

std::string PushStore::Register(const std::string& deviceId, std::int64_t unixNow) {
  std::string token = RandomToken::Hex(kTokenBytes);
  std::string hash = Sha256::HexOf(token);
  database_.WithConnection([&](sqlite3* db) {
    // A second registration overwrites the hash in the device's row, so the earlier token stops
    // matching at once. Messages refer to device_id and stay queued.
    Statement(db,
              "INSERT INTO push_devices (device_id, token_hash, registered) VALUES (?, ?, ?)"
              " ON CONFLICT(device_id) DO UPDATE SET token_hash = excluded.token_hash,"
              " registered = excluded.registered")
        .Bind(1, deviceId)
        .Bind(2, hash)
        .Bind(3, unixNow)
        .Run();
  });
  return token;
}

std::optional<std::string> PushStore::DeviceFor(const std::string& token) {
  if (token.empty()) return std::nullopt;
  std::string hash = Sha256::HexOf(token);
  return database_.WithConnection([&](sqlite3* db) -> std::optional<std::string> {
    Statement select(db, "SELECT device_id FROM push_devices WHERE token_hash = ?");
    select.Bind(1, hash);
    if (!select.Step()) return std::nullopt;
    return select.ColumnText(0);
  });
}

bool PushStore::SendTo(const std::string& token, const std::string& type, std::int64_t amount,
                       std::int64_t unixNow) {
  std::string hash = Sha256::HexOf(token);
  return database_.WithConnection([&](sqlite3* db) {
    // Looking up the token and queueing are one statement: an unknown hash selects no device and
    // so inserts nothing, and the UNIQUE hash allows at most one row.
    Statement insert(db,
                     "INSERT INTO push_messages (device_id, type, amount, created)"
                     " SELECT device_id, ?, ?, ? FROM push_devices WHERE token_hash = ?");
    insert.Bind(1, type).Bind(2, amount).Bind(3, unixNow).Bind(4, hash).Run();
    // changes() reports the latest write on this same connection, so it must run before any other
    // write: 1 for a known token, 0 otherwise.
    Statement changes(db, "SELECT changes()");
    changes.Step();
    return changes.ColumnInt(0) > 0;
  });
}

std::int64_t PushStore::SendToAll(const std::string& type, std::int64_t amount,
                                  std::int64_t unixNow) {
  return database_.WithConnection([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    // Ids are handed out in device order: with 10 as the last id, devices a, b and c get 11, 12
    // and 13.
    Statement insert(db,
                     "INSERT INTO push_messages (device_id, type, amount, created)"
                     " SELECT device_id, ?, ?, ? FROM push_devices ORDER BY device_id");
    insert.Bind(1, type).Bind(2, amount).Bind(3, unixNow).Run();
    Statement changes(db, "SELECT changes()");
    changes.Step();
    std::int64_t count = changes.ColumnInt(0);
    transaction.Commit();
    return count;
  });
}

std::vector<PushMessage> PushStore::Pending(const std::string& deviceId, int limit) {
  return database_.WithConnection([&](sqlite3* db) {
    Statement select(db,
                     "SELECT id, device_id, type, amount FROM push_messages"
                     " WHERE device_id = ? ORDER BY id LIMIT ?");
    select.Bind(1, deviceId).Bind(2, static_cast<std::int64_t>(limit));
    return ReadMessages(select);
  });
}

std::vector<PushMessage> PushStore::After(std::int64_t afterId, int limit) {
  return database_.WithConnection([&](sqlite3* db) {
    // The bound is exclusive, so passing the last id of one page fetches the next page without
    // repeating a row.
    Statement select(db,
                     "SELECT id, device_id, type, amount FROM push_messages"
                     " WHERE id > ? ORDER BY id LIMIT ?");
    select.Bind(1, afterId).Bind(2, static_cast<std::int64_t>(limit));
    return ReadMessages(select);
  });
}

std::int64_t PushStore::LastId() {
  return database_.WithConnection([](sqlite3* db) {
    // MAX over an empty table still yields one row, holding NULL, which COALESCE turns into 0.
    Statement select(db, "SELECT COALESCE(MAX(id), 0) FROM push_messages");
    select.Step();
    return select.ColumnInt(0);
  });
}

std::int64_t PushStore::Acknowledge(const std::string& deviceId,
                                    const std::vector<std::int64_t>& ids) {
  return database_.WithConnection([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    std::int64_t removed = 0;
    for (std::int64_t id : ids) {
      // Matching the device as well keeps one device from removing another's messages. Such an id,
      // or a repeated one, adds 0: for {5, 5, 9} with 9 belonging to another device, the result is
      // 1.
      Statement one(db, "DELETE FROM push_messages WHERE id = ? AND device_id = ?");
      one.Bind(1, id).Bind(2, deviceId).Run();
      Statement count(db, "SELECT changes()");
      count.Step();
      removed += count.ColumnInt(0);
    }
    transaction.Commit();
    return removed;
  });
}

}  // namespace marbleth
