// What keeps the analytics store from growing without end: raw events only
// for the retention period, older days as daily counts per event and
// parameter, and a cap on what one client adds in a day.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/Database.h"
#include "server/OperatorCommands.h"
#include "server/Statement.h"
#include "server/analytics/EventBatch.h"
#include "server/analytics/EventStore.h"
#include "tests/server/TempDir.h"
#include "tests/server/TestServer.h"
#include "tests/server/storage/RedisTestServer.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1798106000;  // 2026-12-24 09:53:20 UTC

std::string Batch(const Json& events) {
  return Json{{"events", events}}.dump();
}

Json Repeated(const Json& event, int times) {
  Json events = Json::array();
  for (int i = 0; i < times; ++i) events.push_back(event);
  return events;
}

std::int64_t Scalar(Database& database, const std::string& sql) {
  return database.WithConnection([&](sqlite3* db) {
    Statement query(db, sql.c_str());
    query.Step();
    return query.ColumnInt(0);
  });
}

// "day name param value count" rows of the parameter roll-up, in order.
std::vector<std::string> ParamRows(Database& database) {
  return database.WithConnection([](sqlite3* db) {
    Statement query(db,
                    "SELECT day, name, param, value, count FROM event_day_params"
                    " ORDER BY day, name, param, value");
    std::vector<std::string> rows;
    while (query.Step()) {
      rows.push_back(query.ColumnText(0) + " " + query.ColumnText(1) + " " + query.ColumnText(2) +
                     " " + query.ColumnText(3) + " " + std::to_string(query.ColumnInt(4)));
    }
    return rows;
  });
}

std::string EventCounts(const TestServer& server, const std::vector<std::string>& extra = {}) {
  std::ostringstream out, err;
  auto env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  std::vector<std::string> args{"event-counts", "--data", (server.Root().Path() / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(OperatorCommands::Run(args, env, out, err), 0) << err.str();
  return out.str();
}

// The server with a clock of the test's own.
class ClockedServer {
 public:
  explicit ClockedServer(const std::function<void(ServerSettings&)>& adjust = {})
      : server_(adjust, {}, [this](ServerContext& context) {
          context.unixNow = [this] { return now.load(); };
        }) {}
  TestServer& operator*() { return server_; }
  TestServer* operator->() { return &server_; }

  std::atomic<std::int64_t> now{kNow};  // set before the server starts

 private:
  TestServer server_;
};

// The server with either storage: the analytics store behaves the same.
class EventRetentionServer : public testing::TestWithParam<StoreBackend> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreBackend::Redis) {
      std::string why;
      RedisTestServer* redis = RedisTestServer::Shared(&why);
      if (redis == nullptr) GTEST_SKIP() << why;
      redis->Flush();
      address_ = redis->Address();
    }
  }
  std::unique_ptr<ClockedServer> Start(const std::function<void(ServerSettings&)>& adjust = {}) {
    return std::make_unique<ClockedServer>([this, adjust](ServerSettings& s) {
      s.storageAddress = address_;
      if (adjust) adjust(s);
    });
  }

 private:
  std::string address_;
};

TEST_P(EventRetentionServer, DaysPastTheRetentionRollUpIntoCountsThatTheCommandStillReports) {
  auto started = Start();
  ClockedServer& server = *started;
  TestClient client = server->Client();
  const Json cat = {{"name", "finish_question"},
                    {"params", {{"answer", "CAT"}, {"language", "en"}, {"count", "3"}}}};
  const Json dog = {{"name", "finish_question"},
                    {"params", {{"answer", "DOG"}, {"language", "en"}, {"count", "3"}}}};
  Json first = Repeated(cat, 3);
  first.push_back(dog);
  first.push_back({{"name", "spin_wheel"}});
  first.push_back({{"name", "spin_wheel"}, {"time", kNow - kDay}});
  ASSERT_EQ(client.Post("/events", Batch(first), "application/json")->status, 200);
  const std::string before = EventCounts(*server);

  // Thirty days on, the 2026-12-24 events are still raw but the one of
  // 2026-12-23 is not; a day later the rest follow.
  server.now = kNow + 30 * kDay;
  ASSERT_EQ(client.Post("/events", Batch({{{"name", "first_spin"}}}), "application/json")->status,
            200);
  EXPECT_EQ(Scalar(server->Db(), "SELECT COUNT(*) FROM events WHERE day = '2026-12-24'"), 5);
  EXPECT_EQ(Scalar(server->Db(), "SELECT COUNT(*) FROM events WHERE day = '2026-12-23'"), 0);
  server.now = kNow + 31 * kDay;
  ASSERT_EQ(client.Post("/events", Batch({{{"name", "first_spin"}}}), "application/json")->status,
            200);

  EXPECT_EQ(Scalar(server->Db(), "SELECT COUNT(*) FROM events WHERE day < '2026-12-25'"), 0);
  EXPECT_EQ(ParamRows(server->Db()), (std::vector<std::string>{
                                         "2026-12-24 finish_question answer CAT 3",
                                         "2026-12-24 finish_question answer DOG 1",
                                         "2026-12-24 finish_question count 3 4",
                                         "2026-12-24 finish_question language en 4",
                                     }));
  EXPECT_EQ(EventCounts(*server),
            before + "2027-01-23\tfirst_spin\t1\n" + "2027-01-24\tfirst_spin\t1\n");
  EXPECT_EQ(EventCounts(*server, {"--to", "2026-12-24"}), before);
  EXPECT_EQ(before,
            "day\tevent\tcount\n"
            "2026-12-23\tspin_wheel\t1\n"
            "2026-12-24\tfinish_question\t4\n"
            "2026-12-24\tspin_wheel\t1\n");
}

TEST(EventRetention, ADayRollsUpExactlyAcrossManyChunksWithoutTouchingLaterDays) {
  TempDir dir;
  Database database((dir.Path() / "events.sqlite").string());
  EventStore store(database);
  const int kEvents = 45'001;  // more than two chunks, and not a multiple of one
  std::vector<StoredEvent> batch;
  for (int i = 0; i < kEvents; ++i) {
    batch.push_back({"2026-11-01", i % 3 == 0 ? "spin_wheel" : "first_spin",
                     i % 2 == 0 ? R"({"from":"wheel"})" : "{}"});
  }
  batch.push_back({"2026-11-02", "spin_wheel", "{}"});
  ASSERT_TRUE(store.Insert(batch, "client", "2026-11-02", kEvents + 1));

  EXPECT_EQ(store.RollUpBefore("2026-11-02", "2026-11-02"), kEvents);
  EXPECT_EQ(Scalar(database, "SELECT COUNT(*) FROM events"), 1);
  EXPECT_EQ(Scalar(database, "SELECT SUM(count) FROM event_days"), kEvents);
  EXPECT_EQ(
      Scalar(database,
             "SELECT SUM(count) FROM event_day_params WHERE param = 'from' AND value = 'wheel'"),
      (kEvents + 1) / 2);
  const std::vector<EventStore::Count> counts = store.Counts();
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[0].count, kEvents - (kEvents + 2) / 3) << counts[0].name;
  EXPECT_EQ(counts[1].count, (kEvents + 2) / 3) << counts[1].name;
  EXPECT_EQ(counts[2].day, "2026-11-02");
  EXPECT_EQ(store.RollUpBefore("2026-11-02", "2026-11-02"), 0) << "nothing rolled twice";
}

TEST(EventRetention, AFileFromBeforeRollUpsKeepsItsEvents) {
  TempDir dir;
  const std::string path = (dir.Path() / "old.sqlite").string();
  {
    Database database(path);
    database.WithConnection([](sqlite3* db) {
      Statement(db,
                "CREATE TABLE events (id INTEGER PRIMARY KEY, day TEXT NOT NULL,"
                " name TEXT NOT NULL, params TEXT NOT NULL)")
          .Run();
      Statement(db,
                "INSERT INTO events (day, name, params)"
                " VALUES ('2026-10-01', 'rate_us', '{\"from\":\"menu\"}')")
          .Run();
    });
  }
  Database database(path);
  EventStore store(database);
  ASSERT_EQ(store.Counts().size(), 1u);
  EXPECT_EQ(store.RollUpBefore("2026-12-01", "2026-12-24"), 1);
  ASSERT_EQ(store.Counts().size(), 1u);
  EXPECT_EQ(store.Counts()[0].count, 1);
}

TEST_P(EventRetentionServer, OneClientsEventsAreCappedPerDayAndTheCapReopensTheNextDay) {
  auto started = Start([](ServerSettings& s) { s.eventsPerDay = 600; });
  ClockedServer& server = *started;
  TestClient client = server->Client();
  const Json event = {{"name", "spin_wheel"}};
  struct Step {
    std::int64_t at;
    int events;
    int status;
  };
  const std::int64_t midnight = kNow - kNow % kDay + kDay;
  const Step steps[] = {
      {kNow, 500, 200},       {kNow, 101, 429},  // one past the cap: the whole batch is refused
      {kNow, 100, 200},                          // exactly at the cap
      {midnight - 1, 1, 429}, {midnight, 500, 200},
  };
  for (const Step& step : steps) {
    server.now = step.at;
    auto reply = client.Post("/events", Batch(Repeated(event, step.events)), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, step.status) << step.at << " +" << step.events << ": " << reply->body;
    if (step.status == 429) {
      EXPECT_EQ(reply->Header("Retry-After"), std::to_string(midnight - step.at));
      EXPECT_NE(reply->body.find("daily event limit"), std::string::npos) << reply->body;
    }
  }
  EXPECT_EQ(Scalar(server->Db(), "SELECT COUNT(*) FROM events"), 1100);
  EXPECT_EQ(Scalar(server->Db(), "SELECT COUNT(*) FROM event_quota"), 1)
      << "the quotas of past days are forgotten";
}

MB_INSTANTIATE_FOR_EACH_BACKEND(EventRetentionServer);

TEST(EventRetention, AShorterRetentionNarrowsTheDaysAnEventTimeMayPick) {
  struct Case {
    int keepDays;
    std::int64_t time;
    const char* day;
  };
  const Case cases[] = {
      {30, kNow - 30 * kDay, "2026-11-24"}, {45, kNow - 30 * kDay - 1, "2026-12-24"},
      {7, kNow - 7 * kDay, "2026-12-17"},   {7, kNow - 7 * kDay - 1, "2026-12-24"},
      {1, kNow - kDay, "2026-12-23"},       {1, kNow - kDay - 1, "2026-12-24"},
  };
  for (const Case& c : cases) {
    auto result =
        EventBatch::Parse(Batch({{{"name", "first_spin"}, {"time", c.time}}}), kNow, c.keepDays);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.events[0].day, c.day) << c.keepDays << " days, " << c.time;
  }
}

}  // namespace
}  // namespace marbleth
