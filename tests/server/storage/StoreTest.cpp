/*
 * Opens the storage for the backend under test: the address stays empty for SQLite and becomes the
 * shared server's for Redis, and both then take the same path.
 */
#include "tests/server/storage/StoreTest.h"

#include "tests/server/storage/RedisTestServer.h"

namespace marbleth {

void StoreTest::SetUp() {
  if (GetParam() == StoreBackend::Redis) {
    std::string why;
    RedisTestServer* server = RedisTestServer::Shared(&why);
    // Returns from SetUp with database_ and storage_ still null; the test body does not run.
    if (server == nullptr) GTEST_SKIP() << why;
    server->Flush();
    address_ = server->Address();
  }
  database_ = std::make_unique<Database>((dir_.Path() / "marbleth.sqlite").string());
  storage_ = Storage::Open(address_, *database_);
}

std::string StoreBackendName(const testing::TestParamInfo<StoreBackend>& info) {
  return info.param == StoreBackend::Sqlite ? "Sqlite" : "Redis";
}

}  // namespace marbleth
