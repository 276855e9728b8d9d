#pragma once
#include <memory>
#include <string>

#include "server/Database.h"
#include "server/storage/DeviceIdentityStore.h"
#include "server/storage/DocumentStore.h"
#include "server/storage/LeaderboardStore.h"

namespace marbleth {

class RedisClient;

// The server's stores, chosen by one setting, the storage address:
//   ""           SQLite: the tables live in the server's Database file;
//   "host:port"  Redis at that address ("[::1]:6379" for IPv6); every key
//                starts with "mb:".
// Built once before the server starts; the stores are thread-safe.
class Storage {
 public:
  // Throws std::invalid_argument for an address that is neither, and
  // StorageError when the store cannot be opened or reached. `database`
  // outlives the Storage (it stays the server's own file either way).
  static std::unique_ptr<Storage> Open(const std::string& address, Database& database);

  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  LeaderboardStore& Leaderboards() { return *leaderboards_; }
  DocumentStore& Documents() { return *documents_; }
  DeviceIdentityStore& Devices() { return *devices_; }
  // The Redis connection pool when the stores live in Redis, else null
  // (for feature stores with a backend of each kind).
  RedisClient* Redis() { return redis_.get(); }

  // "sqlite" or "redis host:port", for the start-up log line.
  const std::string& Description() const { return description_; }

 private:
  Storage() = default;

  std::unique_ptr<RedisClient> redis_;  // declared first: the stores use it
  std::unique_ptr<LeaderboardStore> leaderboards_;
  std::unique_ptr<DocumentStore> documents_;
  std::unique_ptr<DeviceIdentityStore> devices_;
  std::string description_;
};

}  // namespace marbleth
