#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace marbleth {

// The devices' backups and the transfer codes and restore tokens that lead
// to them. A device has at most one backup (the newest replaces the one
// before), at most one live code and at most one restore token (a new one
// replaces the one before). Codes and tokens are stored only as their hash.
// Both backends are thread-safe.
class BackupStore {
 public:
  enum class Outcome { Taken, Unknown, Expired, Used };
  struct Redemption {
    Outcome outcome = Outcome::Unknown;
    std::string deviceId;  // set when Taken
  };

  virtual ~BackupStore() = default;

  // Replaces the backup of `deviceId` with `body` (validated JSON text).
  virtual void PutBackup(const std::string& deviceId, const std::string& body,
                         std::int64_t unixNow) = 0;
  // The device's backup, or nothing.
  virtual std::optional<std::string> Backup(const std::string& deviceId) = 0;

  // Makes `codeHash` the device's one code, valid until `expires` (Unix
  // seconds). False, with nothing changed, when that hash is already some
  // code (the caller draws another).
  virtual bool PutCode(const std::string& codeHash, const std::string& deviceId,
                       std::int64_t expires) = 0;
  // Uses the code: Taken (and marked used, in one step, so two redeemers
  // cannot both win) when it exists, is unused and `unixNow` is before its
  // expiry. Any other outcome changes nothing.
  virtual Redemption TakeCode(const std::string& codeHash, std::int64_t unixNow) = 0;

  // Makes `tokenHash` the device's one restore token, live until
  // `expires`; the device's earlier token stops working. Putting the same
  // hash again moves its expiry.
  virtual void PutRestoreToken(const std::string& tokenHash, const std::string& deviceId,
                               std::int64_t expires) = 0;
  // The device a live token names, or nothing.
  virtual std::optional<std::string> RestoreTokenDevice(const std::string& tokenHash,
                                                        std::int64_t unixNow) = 0;
  // Uses a live token: its device, and the token stops working in the same
  // step, so two takers cannot both win. Nothing for an unknown, used or
  // expired token.
  virtual std::optional<std::string> TakeRestoreToken(const std::string& tokenHash,
                                                      std::int64_t unixNow) = 0;
};

}  // namespace marbleth
