// Invitation short links: unguessable paths, redirects only to our page,
// refusals and the per-address rate limit.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "server/links/ClientRateLimiter.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

// Drives POST /links and the /l/ paths it returns over HTTP, then tests the rate limiter directly.
// MakeLink posts a JSON body, PathOf pulls the path out of the reply, and a GET on that path shows
// the redirect. Each route test starts its own TestServer, and all its requests share one client,
// so the limit of twenty links a minute bounds how many a test can make. The limiter test passes
// its own time points and needs no server or waiting.
std::optional<TestResponse> MakeLink(TestClient& client, const std::string& body) {
  return client.Request("POST", "/links", {{"Content-Type", "application/json"}}, body);
}

// Captures the text between the quotes after "path":, and gives an empty string when the reply has
// no such field.
std::string PathOf(const TestResponse& res) {
  std::smatch m;
  std::regex re("\"path\":\"([^\"]*)\"");
  return std::regex_search(res.body, m, re) ? m[1].str() : "";
}

TEST(ShortLinks, ALinkHas128RandomBitsAndRedirectsToTheGameWithTheId) {
  TestServer server;
  TestClient client = server.Client();
  auto first = MakeLink(client, R"({"udid":"dev-A_1"})");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  std::string path = PathOf(*first);
  EXPECT_TRUE(std::regex_match(path, std::regex("/l/[0-9a-f]{32}"))) << path;

  auto again = MakeLink(client, R"({"udid":"dev-A_1"})");
  EXPECT_EQ(PathOf(*again), path) << "one link per device";
  auto other = MakeLink(client, R"({"udid":"dev-B"})");
  EXPECT_NE(PathOf(*other), path);

  auto follow = client.Get(path);
  ASSERT_TRUE(follow);
  EXPECT_EQ(follow->status, 302);
  EXPECT_EQ(follow->Header("Location"), "/?udid=dev-A_1");
}

TEST(ShortLinks, TokensDifferAcrossManyDevices) {
  TestServer server;
  TestClient client = server.Client();
  std::set<std::string> paths;
  // Twenty is also the most links one address gets in a minute, so a larger loop here would run
  // into 429 replies.
  for (int i = 0; i < 20; ++i) {
    paths.insert(PathOf(*MakeLink(client, "{\"udid\":\"d" + std::to_string(i) + "\"}")));
  }
  EXPECT_EQ(paths.size(), 20u);
}

TEST(ShortLinks, UnknownOrMalformedTokensFindNothing) {
  TestServer server;
  TestClient client = server.Client();
  MakeLink(client, R"({"udid":"devA"})");
  // The first target has the right shape but was not issued; the others do not have the shape of a
  // token. All must give a plain 404, with no Location header that could send a browser elsewhere.
  for (const char* target : {"/l/00000000000000000000000000000000", "/l/abc", "/l/",
                             "/l/https%3A%2F%2Fevil.example", "/l/../secret.txt"}) {
    auto res = client.Get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 404) << target;
    EXPECT_FALSE(res->HasHeader("Location")) << target;
  }
}

TEST(ShortLinks, RefusesBodiesThatAreNotADeviceId) {
  TestServer server;
  TestClient client = server.Client();
  struct Case {
    const char* body;
    const char* why;
  };
  // These ten bodies and the long id below make eleven requests, below the limit of twenty, so a
  // 429 cannot stand in for the expected 400.
  const Case cases[] = {
      {"", "empty"},
      {"not json", "not JSON"},
      {"[]", "not an object"},
      {"{}", "no udid"},
      {R"({"udid":5})", "number"},
      {R"({"udid":""})", "empty id"},
      {R"({"udid":"a/b"})", "slash"},
      {R"({"udid":"x&next=https://evil.example"})", "query injection"},
      {R"({"udid":"a b"})", "space"},
      {R"({"udid":"devA","target":"https://evil.example"})", "extra field"},
  };
  for (const Case& c : cases) {
    auto res = MakeLink(client, c.body);
    ASSERT_TRUE(res) << c.why;
    EXPECT_EQ(res->status, 400) << c.why;
    EXPECT_NE(res->body.find("\"error\""), std::string::npos) << c.why;
  }
  std::string longId(129, 'a');
  EXPECT_EQ(MakeLink(client, "{\"udid\":\"" + longId + "\"}")->status, 400);
}

TEST(ShortLinks, OneAddressMakesAtMostTwentyLinksAMinute) {
  TestServer server;
  TestClient client = server.Client();
  // Ids d0 to d19 use up the allowance. ASSERT stops at the first refusal, since the check after
  // the loop means nothing unless all twenty passed.
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(MakeLink(client, "{\"udid\":\"d" + std::to_string(i) + "\"}")->status, 200) << i;
  }
  auto refused = MakeLink(client, R"({"udid":"one-more"})");
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->Header("Retry-After"), "60");
}

TEST(ShortLinks, BehindATrustedProxyEachForwardedClientHasItsOwnLimit) {
  TestServer server([](ServerSettings& s) { s.trustedProxies = {"127.0.0.1"}; });
  TestClient client = server.Client();
  auto from = [&](const std::string& forwardedFor, int i) {
    return client
        .Request("POST", "/links", {{"X-Forwarded-For", forwardedFor}},
                 "{\"udid\":\"d" + std::to_string(i) + "\"}")
        ->status;
  };
  for (int i = 0; i < 20; ++i) ASSERT_EQ(from("198.51.100.7", i), 200) << i;
  EXPECT_EQ(from("198.51.100.7", 20), 429);
  // A client cannot escape its limit by sending an address of its own:
  // the proxy's entry is the last one.
  EXPECT_EQ(from("203.0.113.9, 198.51.100.7", 21), 429);
  EXPECT_EQ(from("198.51.100.8", 22), 200);
}

TEST(ShortLinks, AClientThatIsNoTrustedProxyCannotForwardItselfOutOfItsLimit) {
  TestServer server;
  TestClient client = server.Client();
  for (int i = 0; i < 25; ++i) {
    auto res =
        client.Request("POST", "/links", {{"X-Forwarded-For", "198.51.100." + std::to_string(i)}},
                       "{\"udid\":\"d" + std::to_string(i) + "\"}");
    ASSERT_EQ(res->status, i < 20 ? 200 : 429) << i;
  }
}

TEST(ClientRateLimiter, CountsPerAddressInWindows) {
  using Clock = ClientRateLimiter::Clock;
  // Two calls per address in 60 seconds: "a" is allowed at 0 s and 1 s and refused at 2 s, while
  // "b" has its own count.
  ClientRateLimiter limiter(2, std::chrono::seconds(60));
  Clock::time_point t0 = Clock::now();
  EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(1)));
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(2)));
  EXPECT_TRUE(limiter.Allow("b", t0 + std::chrono::seconds(2))) << "another address";
  // Exactly 60 seconds after the first call is already a new window; the boundary belongs to the
  // new one.
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(60))) << "a new window";
}

}  // namespace
}  // namespace marbleth
