#pragma once
#include "server/storage/DeviceIdentityStore.h"
#include "server/storage/RedisClient.h"

namespace marbleth {

// Device secrets in Redis: one string key per player, `<p>device:<player id>`,
// holding the SecretHash record; bound with SET NX, never changed after.
// The played mark is `<p>device-played:<player id>`, set with SET NX.
class RedisDeviceIdentityStore : public DeviceIdentityStore {
 public:
  // `client` outlives the store.
  explicit RedisDeviceIdentityStore(RedisClient& client) : client_(client) {}

 protected:
  std::string BindIfAbsent(const std::string& playerId, const std::string& record) override;
  std::optional<std::string> Record(const std::string& playerId) override;
  bool SetPlayed(const std::string& playerId) override;
  bool PlayedMark(const std::string& playerId) override;

 private:
  RedisClient& client_;
};

}  // namespace marbleth
