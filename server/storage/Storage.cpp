/*
 * Turns the storage address into one set of stores, all on the same backend. An empty address puts
 * them on the server's SQLite database; any other is parsed as host and port and gives them one
 * shared Redis client.
 */
#include "server/storage/Storage.h"

#include <stdexcept>

#include "server/storage/RedisClient.h"
#include "server/storage/RedisDeviceIdentityStore.h"
#include "server/storage/RedisDocumentStore.h"
#include "server/storage/RedisLeaderboardStore.h"
#include "server/storage/SqliteDeviceIdentityStore.h"
#include "server/storage/SqliteDocumentStore.h"
#include "server/storage/SqliteLeaderboardStore.h"

namespace marbleth {

namespace {

struct HostPort {
  std::string host;
  int port = 0;
};

// Splits at the last colon, so "[::1]:6379" gives host "::1" and port 6379. An unbracketed
// "::1:6379" is refused, as its last colon could belong to the host.
HostPort ParseAddress(const std::string& address) {
  const std::string problem = "storage address \"" + address + "\": ";
  std::size_t colon = address.rfind(':');
  if (colon == std::string::npos) throw std::invalid_argument(problem + "expected host:port");
  std::string host = address.substr(0, colon);
  std::string port = address.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    throw std::invalid_argument(problem + "write an IPv6 host in brackets, [::1]:6379");
  }
  if (host.empty()) throw std::invalid_argument(problem + "the host is empty");
  // At most five digits get through, so std::stoi below cannot overflow; 99999 passes here and
  // fails the range check.
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos) {
    throw std::invalid_argument(problem + "the port must be a number from 1 to 65535");
  }
  int number = std::stoi(port);
  if (number < 1 || number > 65535) {
    throw std::invalid_argument(problem + "the port must be a number from 1 to 65535");
  }
  return HostPort{host, number};
}

}  // namespace

// Defined here because unique_ptr needs the complete RedisClient to delete it, and the header only
// declares that class.
Storage::~Storage() = default;

std::unique_ptr<Storage> Storage::Open(const std::string& address, Database& database) {
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Storage> storage(new Storage());
  if (address.empty()) {
    storage->leaderboards_ = std::make_unique<SqliteLeaderboardStore>(database);
    storage->documents_ = std::make_unique<SqliteDocumentStore>(database);
    storage->devices_ = std::make_unique<SqliteDeviceIdentityStore>(database);
    storage->description_ = "sqlite";
    return storage;
  }
  HostPort target = ParseAddress(address);
  storage->redis_ = std::make_unique<RedisClient>(target.host, target.port);
  storage->leaderboards_ = std::make_unique<RedisLeaderboardStore>(*storage->redis_);
  storage->documents_ = std::make_unique<RedisDocumentStore>(*storage->redis_);
  storage->devices_ = std::make_unique<RedisDeviceIdentityStore>(*storage->redis_);
  storage->description_ = "redis " + storage->redis_->Address();
  return storage;
}

}  // namespace marbleth
