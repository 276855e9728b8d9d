#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/Statement.h"
#include "server/storage/DeviceIdentityStore.h"
#include "server/storage/RedisClient.h"
#include "tests/server/storage/RedisTestServer.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

using Check = DeviceIdentityStore::Check;

class DeviceIdentityStoreTest : public StoreTest {
 protected:
  DeviceIdentityStore& Devices() { return Stores().Devices(); }
};

TEST_P(DeviceIdentityStoreTest, OnlyARegistrationBindsAnId) {
  EXPECT_EQ(Devices().Verify("device-1", "secret-one"), Check::Unregistered);
  EXPECT_FALSE(Devices().IsBound("device-1")) << "a check binds nothing";
  ASSERT_EQ(Devices().Register("device-1", "secret-one"), Check::Bound);
  EXPECT_EQ(Devices().Verify("device-1", "secret-one"), Check::Matched);
  EXPECT_EQ(Devices().Verify("device-1", "secret-two"), Check::Mismatch);
}

TEST_P(DeviceIdentityStoreTest, AFirstPlayIsNotedOnce) {
  Devices().Register("device-1", "secret-one");
  EXPECT_FALSE(Devices().HasPlayed("device-1"));
  EXPECT_TRUE(Devices().MarkPlayed("device-1"));
  EXPECT_FALSE(Devices().MarkPlayed("device-1"));
  EXPECT_TRUE(Devices().HasPlayed("device-1"));
  EXPECT_FALSE(Devices().HasPlayed("device-2"));
  // Another server process sharing the storage sees the mark too.
  auto other = Storage::Open(Address(), Db());
  EXPECT_TRUE(other->Devices().HasPlayed("device-1"));
  EXPECT_FALSE(other->Devices().MarkPlayed("device-1"));
}

TEST_P(DeviceIdentityStoreTest, TheFirstSecretBindsTheIdForGood) {
  EXPECT_FALSE(Devices().IsBound("device-1"));
  EXPECT_EQ(Devices().Register("device-1", "secret-one"), Check::Bound);
  EXPECT_TRUE(Devices().IsBound("device-1"));
  EXPECT_EQ(Devices().Register("device-1", "secret-one"), Check::Matched);
  EXPECT_EQ(Devices().Register("device-1", "secret-two"), Check::Mismatch);
  EXPECT_EQ(Devices().Register("device-1", "secret-one"), Check::Matched)
      << "a refused guess changes nothing";
  EXPECT_EQ(Devices().Register("device-2", "secret-two"), Check::Bound) << "ids are separate";
}

TEST_P(DeviceIdentityStoreTest, EmptyIdsAndSecretsAreRefused) {
  EXPECT_THROW(Devices().Register("", "s"), std::invalid_argument);
  EXPECT_THROW(Devices().Register("d", ""), std::invalid_argument);
  EXPECT_FALSE(Devices().IsBound("d"));
}

TEST_P(DeviceIdentityStoreTest, TheSecretIsNotStoredInTheClear) {
  const std::string secret = "very-recognisable-secret-0123456789";
  Devices().Register("device-1", secret);
  std::string stored;
  if (GetParam() == StoreBackend::Sqlite) {
    stored = Db().WithConnection([](sqlite3* db) {
      Statement query(db, "SELECT record FROM device_identities");
      return query.Step() ? query.ColumnText(0) : std::string();
    });
  } else {
    RedisClient client("127.0.0.1", RedisTestServer::Shared(nullptr)->Port());
    stored = client.Command({"GET", "mb:device:device-1"}).text;
  }
  EXPECT_EQ(stored.rfind("sha256:", 0), 0u) << stored;
  EXPECT_EQ(stored.find(secret), std::string::npos);
}

TEST_P(DeviceIdentityStoreTest, RacingFirstUsesBindExactlyOneSecret) {
  constexpr int kThreads = 8;
  std::atomic<int> bound{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Check check = Devices().Register("contested", "secret-" + std::to_string(t));
      if (check == Check::Bound) ++bound;
      if (check == Check::Mismatch) ++refused;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(bound.load(), 1);
  EXPECT_EQ(refused.load(), kThreads - 1);
}

MB_INSTANTIATE_FOR_EACH_BACKEND(DeviceIdentityStoreTest);

}  // namespace
}  // namespace marbleth
