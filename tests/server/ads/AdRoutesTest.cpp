#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/ServerContext.h"
#include "server/Statement.h"
#include "server/ads/AdCatalog.h"
#include "server/ads/AdCounts.h"
#include "tests/server/TestServer.h"
#include "tests/server/ads/AdTestSite.h"

namespace marbleth {
namespace {

using nlohmann::json;

constexpr std::int64_t kStart = 1766620800;  // 2025-12-25 00:00 UTC

TestClient::Headers From(const std::string& device) {
  return {{"X-Marbleth-Device-Id", device}, {"Content-Type", "application/json"}};
}

class AdRoutesTest : public testing::Test {
 protected:
  explicit AdRoutesTest(double fillRate = 1.0)
      : server_(
            [fillRate](ServerSettings& s) {
              s.adFillRate = fillRate;
              // Many requests from one device; the limits have tests of their own.
              s.deviceWrites = 0;
              s.addressWrites = 0;
              WriteAdTestSite(s);
            },
            {},
            [this](ServerContext& context) { context.unixNow = [this] { return now_.load(); }; }) {}

  // The advert the server hands `device`, or null when it gives none.
  json Next(const std::string& kind, const std::string& device = "player-1") {
    auto res = client_.Get("/ads/next?kind=" + kind, From(device));
    EXPECT_TRUE(res);
    if (!res || res->status != 200) return json();
    EXPECT_EQ(res->Header("Cache-Control"), "no-store");
    return json::parse(res->body);
  }

  // The status of a report and its "counted" (false when it has none).
  std::pair<int, bool> Report(const std::string& device, const json& body) {
    auto res = client_.Request("POST", "/ads/event", From(device), body.dump());
    EXPECT_TRUE(res);
    if (!res) return {0, false};
    const json reply = json::parse(res->body, nullptr, false);
    if (res->status != 200) {
      EXPECT_TRUE(reply.contains("error")) << res->body;
    }
    return {res->status, reply.is_object() && reply.value("counted", false)};
  }

  std::pair<int, bool> Report(const std::string& device, const json& ad, const char* event) {
    return Report(device, json{{"id", ad["id"]}, {"event", event}, {"serve", ad["serve"]}});
  }

  std::atomic<std::int64_t> now_{kStart};
  TestServer server_;
  // Declared after `server_`, since it needs the bound port, and so also destroyed before it.
  TestClient client_ = server_.Client();
};

TEST_F(AdRoutesTest, NextAdvertIsOneOfItsKindWithItsCreativeAndLength) {
  std::set<std::string> rewarded;
  std::set<std::string> serves;
  for (int i = 0; i < 60; ++i) {
    json ad = Next("rewarded");
    ASSERT_TRUE(ad.is_object());
    ASSERT_TRUE(ad["serve"].is_string());
    EXPECT_TRUE(AdCounts::IsServeId(ad["serve"])) << ad["serve"];
    serves.insert(ad["serve"].get<std::string>());
    EXPECT_EQ(ad["kind"], "rewarded");
    EXPECT_EQ(ad["paidMicros"], 0);
    rewarded.insert(ad["id"].get<std::string>());
    if (ad["id"] == "wheel") {
      EXPECT_EQ(ad["creative"], "ads/wheel.html");
      EXPECT_EQ(ad["seconds"], 8);
    }
  }
  // Random picks over both; the entry whose creative is missing never comes.
  EXPECT_EQ(rewarded, (std::set<std::string>{"wheel", "hebrew"}));
  EXPECT_EQ(serves.size(), 60u) << "each advert handed out has a serve id of its own";
  for (int i = 0; i < 10; ++i) {
    json ad = Next("interstitial");
    ad.erase("serve");
    EXPECT_EQ(ad, (json{{"id", "coins"},
                        {"kind", "interstitial"},
                        {"creative", "ads/coins.html"},
                        {"seconds", 6},
                        {"paidMicros", 0}}));
  }
}

TEST_F(AdRoutesTest, UnknownOrMissingKindOrDeviceIsABadRequest) {
  for (const char* target :
       {"/ads/next", "/ads/next?kind=", "/ads/next?kind=banner", "/ads/next?kind=Rewarded"}) {
    auto res = client_.Get(target, From("player-1"));
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 400) << target;
    EXPECT_TRUE(json::parse(res->body).contains("error")) << target;
  }
  // A serve is bound to a device: none is handed out without a well-formed id.
  for (const TestClient::Headers& headers :
       {TestClient::Headers{}, From(""), From("<img src=x>"), From(std::string(65, 'a'))}) {
    auto res = client_.Get("/ads/next?kind=rewarded", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_NE(json::parse(res->body).value("error", "").find("X-Marbleth-Device-Id"),
              std::string::npos)
        << res->body;
  }
  auto post = client_.Post("/ads/next?kind=rewarded", "", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
}

TEST_F(AdRoutesTest, TheOperatorsPaidValueComesWithTheAdvert) {
  // Written while the server runs: the next request must show the new value without a restart.
  AdCounts(server_.Db()).SetPaidMicros("coins", 12345);
  EXPECT_EQ(Next("interstitial")["paidMicros"], 12345);
  AdCounts(server_.Db()).SetPaidMicros("coins", 0);
  EXPECT_EQ(Next("interstitial")["paidMicros"], 0);
}

TEST_F(AdRoutesTest, ServedAdvertsAreCountedPerAdvertAndDayOncePerEvent) {
  const json wheel = Next("rewarded");
  const json coins = Next("interstitial");
  const json wheelAgain = Next("rewarded");
  EXPECT_EQ(Report("player-1", wheel, "impression"), std::make_pair(200, true));
  EXPECT_EQ(Report("player-1", wheel, "complete"), std::make_pair(200, true));
  // A retry whose answer was lost is taken and counts nothing.
  EXPECT_EQ(Report("player-1", wheel, "impression"), std::make_pair(200, false));
  EXPECT_EQ(Report("player-1", wheel, "complete"), std::make_pair(200, false));
  EXPECT_EQ(Report("player-1", coins, "impression"), std::make_pair(200, true));
  now_ += 86400;  // a report a day late counts on the day it came
  EXPECT_EQ(Report("player-1", wheelAgain, "impression"), std::make_pair(200, true));

  std::map<std::pair<std::string, std::string>, std::pair<std::int64_t, std::int64_t>> counted;
  for (const auto& row : AdCounts(server_.Db()).Rows()) {
    counted[{row.day, row.ad}] = {row.impressions, row.completions};
  }
  using Day = std::pair<std::string, std::string>;
  const std::string wheelId = wheel["id"];
  const std::string laterId = wheelAgain["id"];
  std::map<Day, std::pair<std::int64_t, std::int64_t>> expected{
      {{"2025-12-25", "coins"}, {1, 0}},
      {{"2025-12-25", wheelId}, {1, 1}},
      {{"2025-12-26", laterId}, {1, 0}},
  };
  EXPECT_EQ(counted, expected);
}

TEST_F(AdRoutesTest, OnlyAnAdvertHandedToThatDeviceCounts) {
  const json served = Next("rewarded", "player-1");
  const std::string other = served["id"] == "wheel" ? "hebrew" : "wheel";
  const std::string serve = served["serve"];
  // Counted once, so that the case after it is a second completion.
  ASSERT_EQ(Report("player-1", served, "complete"), std::make_pair(200, true));
  const json expiring = Next("interstitial", "player-1");

  struct Case {
    const char* what;
    std::string device;
    json body;
    std::pair<int, bool> answer;
  };
  const std::vector<Case> cases{
      {"a serve id never handed out",
       "player-1",
       {{"id", served["id"]}, {"event", "impression"}, {"serve", std::string(32, 'a')}},
       {404, false}},
      {"another device's serve id",
       "player-2",
       {{"id", served["id"]}, {"event", "impression"}, {"serve", serve}},
       {403, false}},
      {"another advert's serve id",
       "player-1",
       {{"id", other}, {"event", "impression"}, {"serve", serve}},
       {409, false}},
      {"a second completion of one serve",
       "player-1",
       {{"id", served["id"]}, {"event", "complete"}, {"serve", serve}},
       {200, false}},
      {"no serve id", "player-1", {{"id", served["id"]}, {"event", "impression"}}, {400, false}},
      {"no device id",
       "",
       {{"id", served["id"]}, {"event", "impression"}, {"serve", serve}},
       {400, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(Report(c.device, c.body), c.answer) << c.what;

  now_ += AdCounts::kServeSeconds + 1;
  EXPECT_EQ(Report("player-1", expiring, "impression"), std::make_pair(404, false))
      << "an expired serve id";

  auto rows = AdCounts(server_.Db()).Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].impressions, 0);
  EXPECT_EQ(rows[0].completions, 1);
}

TEST_F(AdRoutesTest, MalformedEventsAreRefusedAndCountNothing) {
  struct Case {
    const char* body;
    int status;
  };
  for (const Case& c : {
           Case{"", 400},
           Case{"not json", 400},
           Case{"[1,2]", 400},
           Case{R"({"event":"impression"})", 400},
           Case{R"({"id":"wheel"})", 400},
           Case{R"({"id":7,"event":"impression"})", 400},
           Case{R"({"id":"wheel","event":"click"})", 400},
           Case{R"({"id":"wheel","event":["impression"]})", 400},
           Case{R"({"id":"../x","event":"impression"})", 400},
           Case{R"({"id":"gone","event":"impression","serve":"0123456789abcdef0123456789abcdef"})",
                404},
           Case{R"({"id":"nobody","event":"complete","serve":"0123456789abcdef0123456789abcdef"})",
                404},
           Case{R"({"id":"wheel","event":"complete","serve":7})", 400},
           Case{R"({"id":"wheel","event":"complete","serve":"0123456789abcdef"})", 400},
           Case{R"({"id":"wheel","event":"complete","serve":"0123456789ABCDEF0123456789ABCDEF"})",
                400},
       }) {
    auto res = client_.Request("POST", "/ads/event", From("player-1"), c.body);
    ASSERT_TRUE(res) << c.body;
    EXPECT_EQ(res->status, c.status) << c.body;
    EXPECT_TRUE(json::parse(res->body, nullptr, false).contains("error")) << c.body;
  }
  auto big = client_.Post(
      "/ads/event", R"({"id":"wheel","event":"impression","x":")" + std::string(2000, 'a') + "\"}",
      "application/json");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
  EXPECT_TRUE(AdCounts(server_.Db()).Rows().empty());
}

class AdRoutesNoFillTest : public AdRoutesTest {
 protected:
  AdRoutesNoFillTest() : AdRoutesTest(0.0) {}
};

TEST_F(AdRoutesNoFillTest, FillRateZeroGivesNoAdvertOfEitherKind) {
  for (const char* kind : {"rewarded", "interstitial"}) {
    for (int i = 0; i < 20; ++i) {
      auto res = client_.Get(std::string("/ads/next?kind=") + kind, From("player-1"));
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 204);
      EXPECT_TRUE(res->body.empty());
    }
  }
  // A bad kind stays a bad request even when nothing would be given.
  auto res = client_.Get("/ads/next?kind=banner", From("player-1"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

class AdRoutesHalfFillTest : public AdRoutesTest {
 protected:
  AdRoutesHalfFillTest() : AdRoutesTest(0.5) {}
};

TEST_F(AdRoutesHalfFillTest, FillRateBetweenGivesSomeAndRefusesSome) {
  int filled = 0;
  constexpr int kRequests = 200;
  for (int i = 0; i < kRequests; ++i) {
    auto res = client_.Get("/ads/next?kind=rewarded", From("player-1"));
    ASSERT_TRUE(res);
    ASSERT_TRUE(res->status == 200 || res->status == 204) << res->status;
    if (res->status == 200) ++filled;
  }
  // Far outside these bounds only with a broken draw (p < 1e-12).
  EXPECT_GT(filled, 50);
  EXPECT_LT(filled, 150);
}

TEST(AdRoutesEmptySite, NoCatalogueMeansNoAdvertButKindsAreStillChecked) {
  TestServer server;
  TestClient client = server.Client();
  auto res = client.Get("/ads/next?kind=rewarded", From("player-1"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  server.Root().Write("web/ads/catalog.json", "{\"ads\": [");
  res = client.Get("/ads/next?kind=interstitial", From("player-1"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  res = client.Get("/ads/next?kind=video", From("player-1"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

TEST(AdCatalogTest, KeepsOnlyWellFormedEntriesWithTheirCreatives) {
  TempDir dir;
  ServerSettings settings;
  settings.webDir = dir.Path().string();
  WriteAdTestSite(settings);
  std::vector<HouseAd> ads = AdCatalog::Load(settings.webDir);
  std::vector<std::string> ids;
  for (const auto& ad : ads) ids.push_back(ad.id);
  // Three of the nine entries remain, in file order. The later entry that repeats "wheel" is
  // dropped and the first one stays.
  EXPECT_EQ(ids, (std::vector<std::string>{"wheel", "hebrew", "coins"}));
  // A creative reached through a symbolic link is not served, so not offered.
  std::filesystem::remove(dir.Path() / "ads/coins.html");
  // The link leads to a file that exists, so a plain existence check would let it through.
  std::filesystem::create_symlink(dir.Path() / "index.html", dir.Path() / "ads/coins.html");
  EXPECT_FALSE(AdCatalog::Find(AdCatalog::Load(settings.webDir), "coins"));
}

TEST(AdCountsTest, CountsEachDaySeparatelyAndKeepsThemAcrossOpenings) {
  TempDir dir;
  const std::string path = (dir.Path() / "marbleth.sqlite").string();
  {
    Database database(path);
    AdCounts counts(database);
    constexpr std::int64_t kDec24 = 1798070400;  // 2026-12-24 00:00 UTC
    CountServed(counts, "wheel", kDec24, AdCounts::Event::Impression);
    CountServed(counts, "wheel", kDec24 + 86400, AdCounts::Event::Impression);
    CountServed(counts, "wheel", kDec24 + 86400, AdCounts::Event::Completion);
    counts.SetPaidMicros("wheel", 500);
  }
  Database database(path);
  AdCounts counts(database);
  auto rows = counts.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].day, "2026-12-24");
  EXPECT_EQ(rows[0].impressions, 1);
  EXPECT_EQ(rows[0].completions, 0);
  EXPECT_EQ(rows[1].day, "2026-12-25");
  EXPECT_EQ(rows[1].completions, 1);
  EXPECT_EQ(counts.PaidMicros("wheel"), 500);
  EXPECT_EQ(counts.PaidMicros("coins"), 0);
}

TEST(AdCountsTest, ServesOutliveARestartAndExpiredOnesAreForgotten) {
  TempDir dir;
  const std::string path = (dir.Path() / "marbleth.sqlite").string();
  std::string early;
  std::string kept;
  {
    Database database(path);
    AdCounts counts(database);
    early = counts.Serve("player-1", "wheel", kStart);
    kept = counts.Serve("player-1", "wheel", kStart + AdCounts::kServeSeconds);
  }
  Database database(path);
  AdCounts counts(database);
  const std::int64_t later = kStart + AdCounts::kServeSeconds + 1;
  EXPECT_EQ(counts.CountServed(kept, "player-1", "wheel", later, AdCounts::Event::Completion),
            AdCounts::Served::Counted);
  EXPECT_EQ(counts.CountServed(early, "player-1", "wheel", later, AdCounts::Event::Completion),
            AdCounts::Served::Unknown);
  // Handing out a serve clears the expired ones from the file.
  counts.Serve("player-2", "coins", later);
  std::int64_t stored = 0;
  database.WithConnection([&](sqlite3* db) {
    Statement query(db, "SELECT COUNT(*) FROM ad_serves");
    ASSERT_TRUE(query.Step());
    stored = query.ColumnInt(0);
  });
  EXPECT_EQ(stored, 2);
}

TEST(AdCountsTest, UtcDayTurnsAtMidnightUtc) {
  // 1766620800 is exactly 20,447 days of 86,400 seconds, so one second less still belongs to the
  // day before.
  EXPECT_EQ(AdCounts::UtcDay(1766620799), "2025-12-24");  // 23:59:59 UTC
  EXPECT_EQ(AdCounts::UtcDay(1766620800), "2025-12-25");
  EXPECT_EQ(AdCounts::UtcDay(0), "1970-01-01");
}

}  // namespace
}  // namespace marbleth
