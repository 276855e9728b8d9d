// The backup store on each backend: replacing backups, one live code per
// device, the outcomes of a redemption and racing redeemers.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "server/backup/RedisBackupStore.h"
#include "server/backup/SqliteBackupStore.h"
#include "server/backup/TransferCode.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

using Outcome = BackupStore::Outcome;

// Runs the same tests on either store. The tests see just the BackupStore interface, so a rule
// they check has to hold for both implementations.
class BackupStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked again
    // here before the backend is used. gtest then leaves out the test body, and store_ may stay
    // null.
    if (IsSkipped()) return;
    if (RedisClient* redis = Stores().Redis()) {
      store_ = std::make_unique<RedisBackupStore>(*redis);
    } else {
      store_ = std::make_unique<SqliteBackupStore>(Db());
    }
  }
  BackupStore& Store() { return *store_; }

 private:
  std::unique_ptr<BackupStore> store_;
};

TEST_P(BackupStoreTest, TheNewestBackupReplacesTheOneBefore) {
  EXPECT_FALSE(Store().Backup("devA"));
  Store().PutBackup("devA", R"({"n":1})", 100);
  Store().PutBackup("devB", R"({"n":2})", 100);
  Store().PutBackup("devA", R"({"n":3})", 160);
  EXPECT_EQ(Store().Backup("devA"), R"({"n":3})");
  EXPECT_EQ(Store().Backup("devB"), R"({"n":2})");
}

TEST_P(BackupStoreTest, ACodeIsTakenOnceBeforeItsExpiry) {
  EXPECT_TRUE(Store().PutCode("h1", "devA", 1000));
  EXPECT_FALSE(Store().PutCode("h1", "devB", 1000)) << "a hash in use is not given twice";
  EXPECT_EQ(Store().TakeCode("nope", 10).outcome, Outcome::Unknown);
  // The second argument is the current time. At 1000 a code that expires at 1000 is over, while at
  // 999 it can still be taken.
  EXPECT_EQ(Store().TakeCode("h1", 1000).outcome, Outcome::Expired);
  BackupStore::Redemption taken = Store().TakeCode("h1", 999);
  EXPECT_EQ(taken.outcome, Outcome::Taken) << "an expired try changed nothing";
  EXPECT_EQ(taken.deviceId, "devA");
  // A taken code stays on record, so a repeat is reported as Used and not as Unknown.
  EXPECT_EQ(Store().TakeCode("h1", 999).outcome, Outcome::Used);

  EXPECT_TRUE(Store().PutCode("h2", "devB", 1000));
  // Storing h3 ends h2, because both belong to devB. The old hash then counts as Unknown, not as
  // Used or Expired.
  EXPECT_TRUE(Store().PutCode("h3", "devB", 1000));
  EXPECT_EQ(Store().TakeCode("h2", 10).outcome, Outcome::Unknown) << "one live code per device";
  EXPECT_EQ(Store().TakeCode("h3", 10).deviceId, "devB");
}

TEST_P(BackupStoreTest, RacingRedeemersTakeACodeExactlyOnce) {
  ASSERT_TRUE(Store().PutCode("h", "devA", 1000));
  constexpr int kThreads = 8;
  // Eight threads try the same hash. A store that read and marked the code in separate steps could
  // let two of them through, and the count would exceed 1.
  std::atomic<int> taken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      if (Store().TakeCode("h", 10).outcome == Outcome::Taken) ++taken;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(taken.load(), 1);
}

TEST_P(BackupStoreTest, ARestoreTokenNamesOneDeviceUntilTakenOrExpired) {
  const std::int64_t now = 1'800'000'000;
  Store().PutRestoreToken("t1", "devA", now + 100);
  EXPECT_EQ(Store().RestoreTokenDevice("t1", now), "devA");
  EXPECT_FALSE(Store().RestoreTokenDevice("t1", now + 100)) << "expired";
  EXPECT_FALSE(Store().TakeRestoreToken("nope", now));

  Store().PutRestoreToken("t1", "devA", now + 200);
  EXPECT_EQ(Store().RestoreTokenDevice("t1", now + 150), "devA") << "putting it again renews it";
  Store().PutRestoreToken("t2", "devA", now + 200);
  EXPECT_FALSE(Store().RestoreTokenDevice("t1", now)) << "one token per device";
  Store().PutRestoreToken("t3", "devB", now + 200);

  EXPECT_EQ(Store().TakeRestoreToken("t2", now), "devA");
  EXPECT_FALSE(Store().TakeRestoreToken("t2", now)) << "taken once";
  EXPECT_FALSE(Store().TakeRestoreToken("t3", now + 200)) << "expired";
}

TEST_P(BackupStoreTest, RacingRestorersTakeATokenExactlyOnce) {
  Store().PutRestoreToken("t", "devA", 1'800'000'100);
  std::atomic<int> taken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      if (Store().TakeRestoreToken("t", 1'800'000'000)) ++taken;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(taken.load(), 1);
}

MB_INSTANTIATE_FOR_EACH_BACKEND(BackupStoreTest);

TEST(TransferCodes, CodesUseTheAlphabetEvenlyAndNormalizeAsTyped) {
  std::map<char, int> seen;
  for (int i = 0; i < 2000; ++i) {
    for (char c : TransferCode::Make()) ++seen[c];
  }
  // Together with the lookup below, this shows that the whole alphabet occurs and nothing outside
  // it.
  EXPECT_EQ(seen.size(), TransferCode::kAlphabet.size());
  for (const auto& [c, n] : seen) {
    EXPECT_NE(TransferCode::kAlphabet.find(c), std::string_view::npos) << c;
    // 2000 codes of 8 characters are 16000 draws over 31 symbols, about 516 for each. The spread
    // is about 22, so 300 lies far below what an even draw gives by chance.
    EXPECT_GT(n, 300) << c << " is drawn too rarely";  // 516 expected
  }
  struct Case {
    const char* typed;
    const char* code;  // "" when refused
  };
  // Spaces, dashes and lower case are forgiven. A wrong length is refused, and so are 0, 1, I, L
  // and O, which are not turned into a similar character.
  const Case cases[] = {
      {"ABCD2345", "ABCD2345"}, {"abcd-2345", "ABCD2345"}, {" ab cd 23 45 ", "ABCD2345"},
      {"ABCD234", ""},          {"ABCD23456", ""},         {"ABCD0345", ""},
      {"ABCDI345", ""},         {"ABCDL345", ""},          {"ABCDO345", ""},
      {"ABCD1345", ""},         {"ÄBCD2345", ""},          {"", ""}};
  for (const Case& c : cases) {
    // A refusal is an empty optional, which value_or turns into the "" of the table.
    EXPECT_EQ(TransferCode::Normalize(c.typed).value_or(""), c.code) << c.typed;
  }
  EXPECT_NE(TransferCode::Hash("ABCD2345"), TransferCode::Hash("ABCD2346"));
  EXPECT_EQ(TransferCode::Hash("ABCD2345").find("ABCD"), std::string::npos);
}

}  // namespace
}  // namespace marbleth
