#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "server/ads/AdCatalog.h"
#include "server/ads/AdCounts.h"
#include "tests/server/TestServer.h"
#include "tests/server/ads/AdTestSite.h"

namespace marbleth {
namespace {

using nlohmann::json;

std::string Today() {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return AdCounts::UtcDay(now);
}

class AdRoutesTest : public testing::Test {
 protected:
  explicit AdRoutesTest(double fillRate = 1.0)
      : server_([fillRate](ServerSettings& s) {
          s.adFillRate = fillRate;
          WriteAdTestSite(s);
        }) {}

  json Next(const std::string& kind) {
    auto res = client_.Get("/ads/next?kind=" + kind);
    EXPECT_TRUE(res);
    if (!res || res->status != 200) return json();
    EXPECT_EQ(res->Header("Cache-Control"), "no-store");
    return json::parse(res->body);
  }

  int Event(const std::string& body) {
    auto res = client_.Post("/ads/event", body, "application/json");
    return res ? res->status : 0;
  }

  TestServer server_;
  TestClient client_ = server_.Client();
};

TEST_F(AdRoutesTest, NextAdvertIsOneOfItsKindWithItsCreativeAndLength) {
  std::set<std::string> rewarded;
  for (int i = 0; i < 60; ++i) {
    json ad = Next("rewarded");
    ASSERT_TRUE(ad.is_object());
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
  for (int i = 0; i < 10; ++i) {
    json ad = Next("interstitial");
    EXPECT_EQ(ad, (json{{"id", "coins"},
                        {"kind", "interstitial"},
                        {"creative", "ads/coins.html"},
                        {"seconds", 6},
                        {"paidMicros", 0}}));
  }
}

TEST_F(AdRoutesTest, UnknownOrMissingKindIsABadRequest) {
  for (const char* target :
       {"/ads/next", "/ads/next?kind=", "/ads/next?kind=banner", "/ads/next?kind=Rewarded"}) {
    auto res = client_.Get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 400) << target;
    EXPECT_TRUE(json::parse(res->body).contains("error")) << target;
  }
  auto post = client_.Post("/ads/next?kind=rewarded", "", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
}

TEST_F(AdRoutesTest, TheOperatorsPaidValueComesWithTheAdvert) {
  AdCounts(server_.Db()).SetPaidMicros("coins", 12345);
  EXPECT_EQ(Next("interstitial")["paidMicros"], 12345);
  AdCounts(server_.Db()).SetPaidMicros("coins", 0);
  EXPECT_EQ(Next("interstitial")["paidMicros"], 0);
}

TEST_F(AdRoutesTest, EventsAreCountedPerAdvertAndDay) {
  EXPECT_EQ(Event(R"({"id":"wheel","event":"impression"})"), 200);
  EXPECT_EQ(Event(R"({"id":"wheel","event":"impression"})"), 200);
  EXPECT_EQ(Event(R"({"id":"wheel","event":"complete"})"), 200);
  EXPECT_EQ(Event(R"({"id":"coins","event":"impression"})"), 200);
  auto rows = AdCounts(server_.Db()).Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ad, "coins");
  EXPECT_EQ(rows[0].day, Today());
  EXPECT_EQ(rows[0].impressions, 1);
  EXPECT_EQ(rows[0].completions, 0);
  EXPECT_EQ(rows[1].ad, "wheel");
  EXPECT_EQ(rows[1].impressions, 2);
  EXPECT_EQ(rows[1].completions, 1);
}

TEST_F(AdRoutesTest, AReportSentAgainCountsOnce) {
  auto send = [this](const std::string& report) {
    auto res = client_.Post("/ads/event",
                            json{{"id", "wheel"}, {"event", "complete"}, {"report", report}}.dump(),
                            "application/json");
    EXPECT_TRUE(res);
    EXPECT_EQ(res ? res->status : 0, 200) << "a repeat is acknowledged too";
    return res ? json::parse(res->body).value("counted", false) : false;
  };
  EXPECT_TRUE(send("report-0001"));
  EXPECT_FALSE(send("report-0001"));
  EXPECT_TRUE(send("report-0002"));
  auto rows = AdCounts(server_.Db()).Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].completions, 2);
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
           Case{R"({"id":"gone","event":"impression"})", 404},
           Case{R"({"id":"nobody","event":"complete"})", 404},
           Case{R"({"id":"wheel","event":"complete","report":7})", 400},
           Case{R"({"id":"wheel","event":"complete","report":"short"})", 400},
           Case{R"({"id":"wheel","event":"complete","report":"not/an/id-at-all"})", 400},
       }) {
    auto res = client_.Post("/ads/event", c.body, "application/json");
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
      auto res = client_.Get(std::string("/ads/next?kind=") + kind);
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 204);
      EXPECT_TRUE(res->body.empty());
    }
  }
  // A bad kind stays a bad request even when nothing would be given.
  auto res = client_.Get("/ads/next?kind=banner");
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
    auto res = client_.Get("/ads/next?kind=rewarded");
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
  auto res = client.Get("/ads/next?kind=rewarded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  server.Root().Write("web/ads/catalog.json", "{\"ads\": [");
  res = client.Get("/ads/next?kind=interstitial");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  res = client.Get("/ads/next?kind=video");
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
  EXPECT_EQ(ids, (std::vector<std::string>{"wheel", "hebrew", "coins"}));
  // A creative reached through a symbolic link is not served, so not offered.
  std::filesystem::remove(dir.Path() / "ads/coins.html");
  std::filesystem::create_symlink(dir.Path() / "index.html", dir.Path() / "ads/coins.html");
  EXPECT_FALSE(AdCatalog::Find(AdCatalog::Load(settings.webDir), "coins"));
}

TEST(AdCountsTest, CountsEachDaySeparatelyAndKeepsThemAcrossOpenings) {
  TempDir dir;
  const std::string path = (dir.Path() / "marbleth.sqlite").string();
  {
    Database database(path);
    AdCounts counts(database);
    counts.Count("wheel", "2026-12-24", AdCounts::Event::Impression);
    counts.Count("wheel", "2026-12-25", AdCounts::Event::Impression);
    counts.Count("wheel", "2026-12-25", AdCounts::Event::Completion);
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

TEST(AdCountsTest, AReportIdIsKeptForAWeek) {
  TempDir dir;
  Database database((dir.Path() / "marbleth.sqlite").string());
  AdCounts counts(database);
  constexpr std::int64_t kDay = 86400;
  constexpr std::int64_t kStart = 1766620800;  // 2025-12-25 00:00 UTC
  EXPECT_TRUE(counts.CountOnce("report-a", "wheel", kStart, AdCounts::Event::Completion));
  EXPECT_FALSE(
      counts.CountOnce("report-a", "wheel", kStart + 6 * kDay, AdCounts::Event::Completion));
  // Past the week the id is forgotten (and counts as a new report).
  EXPECT_TRUE(
      counts.CountOnce("report-a", "wheel", kStart + 8 * kDay, AdCounts::Event::Completion));
  auto rows = counts.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].day, "2025-12-25");
  EXPECT_EQ(rows[0].completions, 1);
  EXPECT_EQ(rows[1].day, "2026-01-02");
}

TEST(AdCountsTest, UtcDayTurnsAtMidnightUtc) {
  EXPECT_EQ(AdCounts::UtcDay(1766620799), "2025-12-24");  // 23:59:59 UTC
  EXPECT_EQ(AdCounts::UtcDay(1766620800), "2025-12-25");
  EXPECT_EQ(AdCounts::UtcDay(0), "1970-01-01");
}

}  // namespace
}  // namespace marbleth
