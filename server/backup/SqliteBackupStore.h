#pragma once
#include "server/backup/BackupStore.h"

namespace marbleth {

class Database;

// Backups and codes in the server's SQLite file: tables device_backups
// (device_id, body, updated) and backup_codes (code_hash, device_id, expires,
// used). Rows of codes a day past their expiry are dropped when a new code
// is made.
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

 private:
  Database& database_;
};

}  // namespace marbleth
