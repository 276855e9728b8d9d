#pragma once
#include "server/backup/BackupStore.h"

namespace marbleth {

class Database;

// Backups and codes in the server's SQLite file: tables device_backups
// (device_id, body, updated) and backup_codes (code_hash, device_id, expires,
// used) and restore_tokens (token_hash, device_id unique, expires). Rows of
// codes a day past their expiry are dropped when a new code is made, rows
// of expired tokens when a token is put.
class SqliteBackupStore : public BackupStore {
 public:
  // Creates the tables when missing; `database` outlives the store.
  explicit SqliteBackupStore(Database& database);

  void PutBackup(const std::string& deviceId, const std::string& body,
                 std::int64_t unixNow) override;
  std::optional<std::string> Backup(const std::string& deviceId) override;
  bool PutCode(const std::string& codeHash, const std::string& deviceId,
               std::int64_t expires) override;
  Redemption TakeCode(const std::string& codeHash, std::int64_t unixNow) override;
  void PutRestoreToken(const std::string& tokenHash, const std::string& deviceId,
                       std::int64_t expires) override;
  std::optional<std::string> RestoreTokenDevice(const std::string& tokenHash,
                                                std::int64_t unixNow) override;
  std::optional<std::string> TakeRestoreToken(const std::string& tokenHash,
                                              std::int64_t unixNow) override;

 private:
  Database& database_;
};

}  // namespace marbleth
