#include "server/backup/SqliteBackupStore.h"

#include "server/Database.h"
#include "server/Statement.h"

namespace marbleth {

namespace {
// Used and expired codes are kept this long past their expiry, so a late
// try is told "expired" or "used" rather than "unknown".
constexpr std::int64_t kKeepSeconds = 24 * 60 * 60;
}  // namespace

SqliteBackupStore::SqliteBackupStore(Database& database) : database_(database) {
  database_.WithConnection([](sqlite3* db) {
    Statement(db,
              "CREATE TABLE IF NOT EXISTS device_backups ("
              " device_id TEXT PRIMARY KEY, body TEXT NOT NULL, updated INTEGER NOT NULL)")
        .Run();
    Statement(db,
              "CREATE TABLE IF NOT EXISTS backup_codes ("
              " code_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL UNIQUE,"
              " expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)")
        .Run();
    Statement(db,
              "CREATE TABLE IF NOT EXISTS restore_tokens ("
              " token_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL UNIQUE,"
              " expires INTEGER NOT NULL)")
        .Run();
  });
}

void SqliteBackupStore::PutBackup(const std::string& deviceId, const std::string& body,
                                  std::int64_t unixNow) {
  database_.WithConnection([&](sqlite3* db) {
    Statement(db,
              "INSERT INTO device_backups (device_id, body, updated) VALUES (?, ?, ?)"
              " ON CONFLICT(device_id) DO UPDATE SET body = excluded.body,"
              " updated = excluded.updated")
        .Bind(1, deviceId)
        .Bind(2, body)
        .Bind(3, unixNow)
        .Run();
  });
}

std::optional<std::string> SqliteBackupStore::Backup(const std::string& deviceId) {
  return database_.WithConnection([&](sqlite3* db) -> std::optional<std::string> {
    Statement select(db, "SELECT body FROM device_backups WHERE device_id = ?");
    select.Bind(1, deviceId);
    if (!select.Step()) return std::nullopt;
    return select.ColumnText(0);
  });
}

// The current time is not passed in, so pruning counts back from the new expiry: for a code valid
// one day, expires - 2 * 86400 equals now - 86400, which drops rows more than a day past their
// expiry.
bool SqliteBackupStore::PutCode(const std::string& codeHash, const std::string& deviceId,
                                std::int64_t expires) {
  return database_.WithConnection([&](sqlite3* db) {
    Statement taken(db, "SELECT 1 FROM backup_codes WHERE code_hash = ?");
    taken.Bind(1, codeHash);
    // Nothing has been deleted yet, so the device's earlier code still works after this refusal. A
    // used or expired row that is still kept counts as a clash too.
    if (taken.Step()) return false;
    // The lock is held throughout, so these steps are one change to readers.
    Statement(db, "DELETE FROM backup_codes WHERE device_id = ? OR expires < ?")
        .Bind(1, deviceId)
        .Bind(2, expires - 2 * kKeepSeconds)
        .Run();
    Statement(db, "INSERT INTO backup_codes (code_hash, device_id, expires) VALUES (?, ?, ?)")
        .Bind(1, codeHash)
        .Bind(2, deviceId)
        .Bind(3, expires)
        .Run();
    return true;
  });
}

BackupStore::Redemption SqliteBackupStore::TakeCode(const std::string& codeHash,
                                                    std::int64_t unixNow) {
  return database_.WithConnection([&](sqlite3* db) {
    Statement select(db, "SELECT device_id, expires, used FROM backup_codes WHERE code_hash = ?");
    select.Bind(1, codeHash);
    if (!select.Step()) return Redemption{Outcome::Unknown, ""};
    // Tested before the expiry, so a code that is both used and expired reports Used.
    if (select.ColumnInt(2) != 0) return Redemption{Outcome::Used, ""};
    // The expiry second itself is too late: with expires 1000, a try at 999 succeeds and one at
    // 1000 does not.
    if (unixNow >= select.ColumnInt(1)) return Redemption{Outcome::Expired, ""};
    std::string deviceId = select.ColumnText(0);
    Statement(db, "UPDATE backup_codes SET used = 1 WHERE code_hash = ?").Bind(1, codeHash).Run();
    return Redemption{Outcome::Taken, deviceId};
  });
}

void SqliteBackupStore::PutRestoreToken(const std::string& tokenHash, const std::string& deviceId,
                                        std::int64_t expires) {
  database_.WithConnection([&](sqlite3* db) {
    // The lock is held throughout, so these steps are one change to readers.
    Statement(db, "DELETE FROM restore_tokens WHERE device_id = ? AND token_hash <> ?")
        .Bind(1, deviceId)
        .Bind(2, tokenHash)
        .Run();
    Statement(db,
              "INSERT INTO restore_tokens (token_hash, device_id, expires) VALUES (?, ?, ?)"
              " ON CONFLICT(token_hash) DO UPDATE SET device_id = excluded.device_id,"
              " expires = excluded.expires")
        .Bind(1, tokenHash)
        .Bind(2, deviceId)
        .Bind(3, expires)
        .Run();
  });
}

std::optional<std::string> SqliteBackupStore::RestoreTokenDevice(const std::string& tokenHash,
                                                                 std::int64_t unixNow) {
  return database_.WithConnection([&](sqlite3* db) -> std::optional<std::string> {
    Statement select(db,
                     "SELECT device_id FROM restore_tokens WHERE token_hash = ? AND expires > ?");
    select.Bind(1, tokenHash).Bind(2, unixNow);
    if (!select.Step()) return std::nullopt;
    return select.ColumnText(0);
  });
}

std::optional<std::string> SqliteBackupStore::TakeRestoreToken(const std::string& tokenHash,
                                                               std::int64_t unixNow) {
  return database_.WithConnection([&](sqlite3* db) -> std::optional<std::string> {
    Statement select(db, "SELECT device_id, expires FROM restore_tokens WHERE token_hash = ?");
    select.Bind(1, tokenHash);
    if (!select.Step()) return std::nullopt;
    std::string deviceId = select.ColumnText(0);
    const bool live = unixNow < select.ColumnInt(1);
    select.Reset();
    Statement(db, "DELETE FROM restore_tokens WHERE token_hash = ?").Bind(1, tokenHash).Run();
    if (!live) return std::nullopt;
    return deviceId;
  });
}

}  // namespace marbleth
