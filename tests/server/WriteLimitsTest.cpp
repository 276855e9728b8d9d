// Writes anyone can send get a fair share per device and per client
// address: past it 429 with Retry-After, and a client can neither change
// ids nor write an X-Forwarded-For of its own to escape.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "server/TokenBuckets.h"
#include "server/WriteLimits.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

TestClient::Headers Identity(const std::string& id) {
  return {{"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", "write-limit-secret-of-" + id},
          {"Content-Type", "application/json"}};
}

// A backup the server accepts: the game's records, and what the game was sent.
constexpr const char* kBackup =
    R"({"game_data":{"is_first_enter":false,"level_completed":2,"level_data_base":"[]",)"
    R"("coins":10,"total_ltv":0.25,"user_name":"n"},"firestore_data":{"hint_cost":50}})";

struct Write {
  const char* path;
  const char* body;
  bool identified;  // the route takes a device identity
  const char* method = "POST";
};

const std::vector<Write>& Writes() {
  static const std::vector<Write> writes{
      {"/events", R"({"events":[{"name":"error_files_not_found"}]})", false},
      {"/ads/event", R"({"id":"no-such-ad","event":"impression"})", false},
      {"/ratings", R"({"stars":5})", true},
      {"/backup/code", "", true},
      {"/invites/join", R"({"inviter":"someone-else"})", true},
      {"/ads/next?kind=rewarded", "", true, "GET"},
  };
  return writes;
}

int Post(TestClient& client, const Write& write, const std::string& device,
         TestClient::Headers extra = {}) {
  TestClient::Headers headers =
      device.empty() ? TestClient::Headers{{"Content-Type", "application/json"}} : Identity(device);
  headers.insert(headers.end(), extra.begin(), extra.end());
  auto res = client.Request(write.method, write.path, headers, write.body);
  return res ? res->status : 0;
}

void SmallLimits(ServerSettings& s) {
  s.deviceWrites = 3;
  s.addressWrites = 5;
}

TEST(WriteLimits, OneDeviceGetsItsBurstPerRouteThen429WithRetryAfter) {
  TestServer server(SmallLimits);
  TestClient client = server.Client();
  for (const Write& write : Writes()) {
    if (!write.identified) continue;
    for (int i = 0; i < 3; ++i) EXPECT_NE(Post(client, write, "writer-1"), 429) << write.path << i;
    auto refused = client.Request(write.method, write.path, Identity("writer-1"), write.body);
    EXPECT_EQ(refused->status, 429) << write.path;
    // Three a minute: the next token comes in 20 s.
    EXPECT_EQ(refused->Header("Retry-After"), "20") << write.path;
    EXPECT_NE(refused->body.find("too many requests"), std::string::npos) << refused->body;
    EXPECT_NE(Post(client, write, "writer-2"), 429) << write.path << ": another device";
  }
}

TEST(WriteLimits, OneAddressGetsItsShareWhateverIdsOrForwardedAddressesItSends) {
  TestServer server(SmallLimits);
  TestClient client = server.Client();
  for (const Write& write : Writes()) {
    for (int i = 0; i < 5; ++i) {
      const std::string device = write.identified ? "rotating-" + std::to_string(i) : "";
      EXPECT_NE(
          Post(client, write, device, {{"X-Forwarded-For", "198.51.100." + std::to_string(i)}}),
          429)
          << write.path << " " << i;
    }
    const std::string fresh = write.identified ? "rotating-9" : "";
    EXPECT_EQ(Post(client, write, fresh, {{"X-Forwarded-For", "198.51.100.99"}}), 429)
        << write.path << ": the loopback peer is no trusted proxy";
  }
}

TEST(WriteLimits, BehindATrustedProxyEachForwardedClientHasItsOwnShare) {
  TestServer server([](ServerSettings& s) {
    SmallLimits(s);
    s.trustedProxies = {"127.0.0.1"};
  });
  TestClient client = server.Client();
  const Write& events = Writes().front();
  auto from = [&](const std::string& forwarded) {
    return Post(client, events, "", {{"X-Forwarded-For", forwarded}});
  };
  for (int i = 0; i < 5; ++i) ASSERT_EQ(from("198.51.100.7"), 200) << i;
  EXPECT_EQ(from("198.51.100.7"), 429);
  EXPECT_EQ(from("203.0.113.1, 198.51.100.7"), 429) << "the proxy's own entry is the last";
  EXPECT_EQ(from("198.51.100.8"), 200);
}

TEST(WriteLimits, TheDefaultsStopAFloodOfTransferCodes) {
  TestServer server;
  TestClient client = server.Client();
  ASSERT_TRUE(client.RegisterDevice("code-flood", "write-limit-secret-of-code-flood"));
  ASSERT_EQ(client.Request("PUT", "/backup", Identity("code-flood"), kBackup)->status, 200);
  int made = 0;
  int limited = 0;
  for (int i = 0; i < 300; ++i) {
    auto res = client.Request("POST", "/backup/code", Identity("code-flood"), "");
    made += res->status == 200 ? 1 : 0;
    limited += res->status == 429 ? 1 : 0;
  }
  EXPECT_EQ(made, 30);
  EXPECT_EQ(limited, 270);
}

TEST(WriteLimits, ZeroTurnsALimitOff) {
  TestServer server([](ServerSettings& s) {
    s.deviceWrites = 0;
    s.addressWrites = 0;
  });
  TestClient client = server.Client();
  for (int i = 0; i < 400; ++i) ASSERT_EQ(Post(client, Writes().front(), ""), 200) << i;
}

TEST(TokenBuckets, ABurstThenOneTokenPerShareOfThePeriod) {
  using Clock = TokenBuckets::Clock;
  using std::chrono::seconds;
  TokenBuckets buckets(3, std::chrono::minutes(1));
  const Clock::time_point t0 = Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(buckets.Take("a", t0)) << i;
  auto wait = buckets.Take("a", t0);
  ASSERT_TRUE(wait);
  EXPECT_EQ(std::chrono::duration_cast<seconds>(*wait).count(), 20);
  EXPECT_FALSE(buckets.Take("b", t0)) << "another key has its own bucket";

  EXPECT_TRUE(buckets.Take("a", t0 + seconds(19)));
  EXPECT_FALSE(buckets.Take("a", t0 + seconds(20))) << "one token back after a third of a minute";
  EXPECT_TRUE(buckets.Take("a", t0 + seconds(20)));
  // A long pause fills the bucket, never past its capacity.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(buckets.Take("a", t0 + seconds(3600))) << i;
  EXPECT_TRUE(buckets.Take("a", t0 + seconds(3600)));
}

TEST(WriteLimits, AnIpv6ClientIsCountedByItsSlash64) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"198.51.100.7", "198.51.100.7"},
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(WriteLimits::AddressKey(address), key);
}

}  // namespace
}  // namespace marbleth
