#include "server/storage/RedisDeviceIdentityStore.h"

namespace marbleth {

std::string RedisDeviceIdentityStore::BindIfAbsent(const std::string& playerId,
                                                   const std::string& record) {
  const std::string key = client_.Key("device:" + playerId);
  client_.Command({"SET", key, record, "NX"});
  // A record is never changed once set, so reading it afterwards is safe.
  return client_.Command({"GET", key}).text;
}

std::optional<std::string> RedisDeviceIdentityStore::Record(const std::string& playerId) {
  RedisValue reply = client_.Command({"GET", client_.Key("device:" + playerId)});
  if (reply.IsNil()) return std::nullopt;
  return reply.text;
}

bool RedisDeviceIdentityStore::SetPlayed(const std::string& playerId) {
  RedisValue reply = client_.Command({"SET", client_.Key("device-played:" + playerId), "1", "NX"});
  return !reply.IsNil();
}

bool RedisDeviceIdentityStore::PlayedMark(const std::string& playerId) {
  return client_.Command({"EXISTS", client_.Key("device-played:" + playerId)}).integer == 1;
}

}  // namespace marbleth
