/*
 * Checks the records SecretHash makes from secrets. Make turns a secret into a salted text record,
 * and Matches decides whether a given secret belongs to it. The tests cover near-miss secrets, two
 * records of one secret, and damaged records.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/storage/SecretHash.h"

namespace marbleth {
namespace {

TEST(SecretHash, ARecordMatchesOnlyItsOwnSecret) {
  const std::string secret = "d1c3-secret-of-the-device";
  const std::string record = SecretHash::Make(secret);
  EXPECT_TRUE(SecretHash::Matches(record, secret));
  EXPECT_FALSE(SecretHash::Matches(record, secret + "x"));
  EXPECT_FALSE(SecretHash::Matches(record, secret.substr(1)));
  EXPECT_FALSE(SecretHash::Matches(record, ""));
}

TEST(SecretHash, TheRecordHoldsNeitherTheSecretNorAnUnsaltedHash) {
  const std::string secret = "plain-secret-value";
  const std::string first = SecretHash::Make(secret);
  const std::string second = SecretHash::Make(secret);
  EXPECT_EQ(first.find(secret), std::string::npos);
  EXPECT_NE(first, second) << "equal secrets must not give equal records";
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(first.rfind("sha256:", 0), 0u);
  EXPECT_TRUE(SecretHash::Matches(second, secret));
}

TEST(SecretHash, DamagedRecordsNeverMatch) {
  const std::string secret = "s";
  const std::string good = SecretHash::Make(secret);
  std::string flipped = good;
  // The last character is sure to change: 0 becomes 1, and anything else becomes 0.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  std::string wrongScheme = good;
  // Both names have six characters, so the record keeps its length and only the scheme differs.
  wrongScheme.replace(0, 6, "sha1xx");
  for (const std::string& damaged :
       {std::string(), std::string("sha256:"), good.substr(0, good.size() - 1), good + "0", flipped,
        wrongScheme}) {
    EXPECT_FALSE(SecretHash::Matches(damaged, secret)) << damaged;
  }
}

}  // namespace
}  // namespace marbleth
