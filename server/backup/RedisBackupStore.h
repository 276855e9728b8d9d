#pragma once
#include "server/backup/BackupStore.h"

namespace marbleth {

class RedisClient;

// Backups and codes in Redis (every key under the client's prefix):
//   backup:<device id>       string, the backup body;
//   backupcode:<code hash>   hash {device, expires, used};
//   backupcodeof:<device id> string, the hash of the device's live code;
//   restoretoken:<hash>      string, the device id of a restore token;
//   restoretokenof:<device>  string, the hash of the device's token.
// A code's keys expire in Redis two days after it is made (a day past the
// code's own expiry), so used and expired codes are still told apart from
// unknown ones for that long. A token's keys expire with the token.
class RedisBackupStore : public BackupStore {
 public:
  // `client` outlives the store.
  explicit RedisBackupStore(RedisClient& client) : client_(client) {}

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
  RedisClient& client_;
};

}  // namespace marbleth
