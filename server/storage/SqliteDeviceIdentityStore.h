#pragma once
#include "server/Database.h"
#include "server/storage/DeviceIdentityStore.h"
#include "server/storage/SqliteAccess.h"

namespace marbleth {

// Device secrets in the server's SQLite file: table `device_identities`,
// player id to SecretHash record and the played mark (0 or 1). Calls are serialised on the Database
// lock.
class SqliteDeviceIdentityStore : public DeviceIdentityStore {
 public:
  // Creates the table when missing. `database` outlives the store.
  explicit SqliteDeviceIdentityStore(Database& database);

 protected:
  std::string BindIfAbsent(const std::string& playerId, const std::string& record) override;
  std::optional<std::string> Record(const std::string& playerId) override;
  bool SetPlayed(const std::string& playerId) override;
  bool PlayedMark(const std::string& playerId) override;

 private:
  SqliteAccess access_;
};

}  // namespace marbleth
