// The analytics sink: what a batch may hold, the day each event counts on,
// all-or-nothing storage, and the event-counts command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/OperatorCommands.h"
#include "server/analytics/EventBatch.h"
#include "server/analytics/EventStore.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;
// Passed to Parse as the current time, so the expected days do not depend on when the tests run.
constexpr std::int64_t kNow = 1798106000;  // 2026-12-24 09:53:20 UTC

std::string Batch(const Json& events) {
  return Json{{"events", events}}.dump();
}

TEST(EventBatch, AcceptsTheGamesEventsAndKeepsParameterOrder) {
  // Written as raw text because a Json value sorts its keys, which would lose the parameter order
  // this test is about.
  auto result = EventBatch::Parse(
      R"({"events":[{"name":"finish_question","params":{"count":"12","answer":"SUN",
          "language":"he","database":"data_he"}},
          {"name":"error_files_not_found"},
          {"name":"user_status","params":{"first_version":"1.0.0","version":"1.0.6",
          "language":"ar","database":"data_ar"},"time":1797936000}]})",
      kNow);
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.events.size(), 3u);
  EXPECT_EQ(result.events[0].name, "finish_question");
  // Compared as text, so order counts: sorted keys would put "answer" before "count".
  EXPECT_EQ(result.events[0].params,
            R"({"count":"12","answer":"SUN","language":"he","database":"data_he"})");
  EXPECT_EQ(result.events[0].day, "2026-12-24");
  // An event sent without parameters is stored with an empty object, not an empty text.
  EXPECT_EQ(result.events[1].params, "{}");
  // The event's own time is 170,000 seconds before `kNow`, almost two days, so it counts on the
  // 22nd and not on the server's day.
  EXPECT_EQ(result.events[2].day, "2026-12-22") << "the day the event happened";
}

TEST(EventBatch, AnEventTimeOutsideTheLastThirtyDaysCountsOnTheServersDay) {
  struct Case {
    std::int64_t time;
    const char* day;
  };
  // Both ends of the window are included. Exactly 30 days back (2,592,000 seconds) still counts on
  // 2026-11-24, and one second more falls back to the server's day. Ahead, one full day is allowed
  // and one second beyond it is not. Zero and negative times also fall back instead of being
  // refused.
  const Case cases[] = {
      {kNow - 30 * 86400, "2026-11-24"},
      {kNow - 30 * 86400 - 1, "2026-12-24"},
      {kNow + 86400, "2026-12-25"},
      {kNow + 86400 + 1, "2026-12-24"},
      {0, "2026-12-24"},
      {-5, "2026-12-24"},
  };
  for (const Case& c : cases) {
    // The Json library reads a list of pairs that start with a text as an object, so the braces
    // here mean, from the outside in, an array, one object and its fields.
    auto result = EventBatch::Parse(Batch({{{"name", "first_spin"}, {"time", c.time}}}), kNow);
    ASSERT_EQ(result.error, "") << c.time;
    EXPECT_EQ(result.events[0].day, c.day) << c.time;
  }
}

TEST(EventBatch, RefusesWholeBatchesThatBreakARule) {
  Json many = Json::array();
  // One more than the largest batch allowed.
  for (int i = 0; i < 501; ++i) many.push_back({{"name", "first_spin"}});
  struct Case {
    std::string body;
    const char* errorPart;
  };
  // Each body is matched with a piece of its error text. In the "drop_table" case the first event
  // is valid and the message says "event 1" for the second, so positions count from 0.
  const Case cases[] = {
      {"", "JSON object"},
      {"[]", "JSON object"},
      {R"({"events":[]})", "1 to 500"},
      {Batch(many), "1 to 500"},
      {R"({"events":[{"name":"first_spin"}],"device":"x"})", "only \"events\""},
      {Batch({{{"name", "first_spin"}}, {{"name", "drop_table"}}}), "event 1: unknown event name"},
      {Batch({{{"name", "FIRST_SPIN"}}}), "unknown event name"},
      {Batch({{{"name", 5}}}), "name must be a text"},
      {Batch({"first_spin"}), "must be an object"},
      {Batch({{{"name", "first_spin"}, {"user", "x"}}}), "unknown field \"user\""},
      {Batch({{{"name", "spin_wheel"}, {"params", {{"count", "3"}, {"email", "a@b"}}}}}),
       "unknown parameter \"email\""},
      {Batch({{{"name", "spin_wheel"}, {"params", {{"count", 3}}}}}), "must be a text"},
      {Batch({{{"name", "spin_wheel"}, {"params", {{"count", "three"}}}}}), "whole number"},
      {Batch({{{"name", "spin_wheel"}, {"params", {{"count", "-1"}}}}}), "whole number"},
      {Batch({{{"name", "spin_wheel"}, {"params", {{"count", ""}}}}}), "whole number"},
      {Batch({{{"name", "spin_wheel"}, {"params", Json::array()}}}), "object of texts"},
      {Batch({{{"name", "error_while_saving"}, {"params", {{"from", std::string(257, 'x')}}}}}),
       "longer than 256"},
  };
  for (const Case& c : cases) {
    auto result = EventBatch::Parse(c.body, kNow);
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
        << c.body.substr(0, 120) << " → " << result.error;
    // A refused batch must hand back no events at all, so a caller cannot store the good part of
    // it.
    EXPECT_TRUE(result.events.empty());
  }
  // The other side of the 257-character case above: exactly 256 is still accepted.
  auto longest = EventBatch::Parse(
      Batch({{{"name", "error_while_saving"}, {"params", {{"from", std::string(256, 'x')}}}}}),
      kNow);
  EXPECT_EQ(longest.error, "");
}

TEST(EventSink, StoresBatchesAndTheCommandCountsThemPerDay) {
  TestServer server;
  TestClient client = server.Client();
  // The real clock is needed here, because the server dates events without a time by its own.
  const std::int64_t now = std::time(nullptr);
  const std::string today = EventBatch::UtcDay(now);
  const std::string yesterday = EventBatch::UtcDay(now - 86400);
  // Two of the three spins have no time and count today, while the third is dated a day back,
  // which gives the 2 and the 1 in the table below.
  auto stored = client.Post("/events",
                            Batch({{{"name", "first_spin"}},
                                   {{"name", "spin_wheel"}, {"params", {{"count", "1"}}}},
                                   {{"name", "spin_wheel"}, {"time", now - 86400}},
                                   {{"name", "spin_wheel"}}}),
                            "application/json");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200);
  EXPECT_EQ(Json::parse(stored->body), Json::parse(R"({"stored":4})"));

  // The first event is valid on its own. If it were stored despite the bad second one, the table
  // below would show 2 for "first_spin" instead of 1.
  auto refused = client.Post(
      "/events", Batch({{{"name", "first_spin"}}, {{"name", "not_an_event"}}}), "application/json");
  EXPECT_EQ(refused->status, 400);
  EXPECT_NE(refused->body.find("event 1"), std::string::npos) << refused->body;
  // One byte over the limit. The spaces are not JSON either, so 413 rather than 400 shows that the
  // size decides first.
  auto tooBig =
      client.Post("/events", std::string(EventBatch::kMaxBodyBytes + 1, ' '), "application/json");
  EXPECT_EQ(tooBig->status, 413);

  std::ostringstream out, err;
  auto env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  const std::string data = (server.Root().Path() / "data").string();
  // The server is still running, so the command reads the same data folder beside it.
  ASSERT_EQ(OperatorCommands::Run({"event-counts", "--data", data}, env, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "day\tevent\tcount\n" + yesterday + "\tspin_wheel\t1\n" + today +
                           "\tfirst_spin\t1\n" + today + "\tspin_wheel\t2\n");

  std::ostringstream onlyToday;
  // The day given to `--from` is itself included: today's rows stay and only yesterday's goes.
  OperatorCommands::Run({"event-counts", "--data=" + data, "--from", today}, env, onlyToday, err);
  EXPECT_EQ(onlyToday.str(),
            "day\tevent\tcount\n" + today + "\tfirst_spin\t1\n" + today + "\tspin_wheel\t2\n");
  // A date written day first is bad usage and gives code 2, not an empty table.
  EXPECT_EQ(OperatorCommands::Run({"event-counts", "--data", data, "--from", "24.12.2026"}, env,
                                  out, err),
            2);
}

}  // namespace
}  // namespace marbleth
