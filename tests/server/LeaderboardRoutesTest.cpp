#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>

#include "server/LeaderboardRoutes.h"
#include "server/leaderboard/LeaderboardService.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kSundayNight = 1798415940;    // 2026-12-27 23:59 UTC, week 2026-W52
// Ninety seconds after kSundayNight, just enough to cross into the next ISO week.
constexpr std::int64_t kMondayMorning = 1798416030;  // 2026-12-28 00:00:30, week 2026-W53
const std::string kSecret(64, 'a');

// A batch exactly as the game writes it (every scalar as text, members in
// the protocol's order).
std::string GameBatch(const std::string& player, const std::string& requests) {
  return R"({"packageName":"ANDROID_com.marbleth.game","version":"1.0.0","playerId":")" + player +
         R"(","userType":"regular","countryCode":"FR","requests":[)" + requests + "]}";
}

// The metadata is JSON inside a JSON string: the first dump turns the object into text, the second
// quotes and escapes that text. A reader has to parse it a second time, as the first test does
// with the board's row.
std::string Update(const std::string& id, const std::string& type, const std::string& player,
                   int amount, const std::string& period, const std::string& name) {
  const std::string metadata = Json{{"user_name", name}, {"is_vip", "True"}}.dump();
  return R"({"requestType":"updateLeaderboardQuiz","type":")" + type + R"(","userId":")" + player +
         R"(","amount":")" + std::to_string(amount) +
         R"(","seconderyAmount":"100","country":"FR","metadata":)" + Json(metadata).dump() +
         R"(,"leaderboardId":")" + period + R"(","id":")" + id + R"("})";
}

std::string Board(const std::string& id, const std::string& type, const std::string& player) {
  return R"({"requestType":"getLeaderboardQuiz","type":")" + type + R"(","userId":")" + player +
         R"(","id":")" + id + R"("})";
}

class LeaderboardRoutesTest : public ::testing::Test {
 protected:
  LeaderboardRoutesTest()
      : server({}, {}, [this](ServerContext& context) {
          context.unixNow = [this] { return now.load(); };
        }) {}

  Json Post(const std::string& body, const std::string& secret = kSecret, int expectStatus = 200) {
    TestClient client = server.Client();
    // The envelope's player registers first, as the game does at its start;
    // an id bound to another secret stays so.
    const Json envelope = Json::parse(body, nullptr, false);
    if (envelope.is_object() && envelope.value("playerId", Json()).is_string() && !secret.empty()) {
      client.RegisterDevice(envelope["playerId"].get<std::string>(), secret);
    }
    TestClient::Headers headers = {{"Content-Type", "application/json"}};
    if (!secret.empty()) headers.emplace_back(LeaderboardService::kDeviceSecretHeader, secret);
    auto reply = client.Request("POST", "/", headers, body);
    EXPECT_TRUE(reply.has_value());
    if (!reply) return Json();
    EXPECT_EQ(reply->status, expectStatus) << reply->body;
    EXPECT_EQ(reply->Header("Content-Type"), "application/json");
    return Json::parse(reply->body, nullptr, false);
  }

  // Declared before server, so it exists before the server can ask for the time and outlives it.
  // Atomic because a test stores to it while the server is running.
  std::atomic<std::int64_t> now{kSundayNight};
  TestServer server;
};

TEST_F(LeaderboardRoutesTest, AGameBatchUpdatesAndReadsTheBoardOverHttp) {
  Json reply = Post(GameBatch(
      "p1", Update("0", "11", "p1", 7, "2026-W52", "ANNA") + "," + Board("1", "11", "p1")));
  ASSERT_TRUE(reply.is_array());
  ASSERT_EQ(reply.size(), 2u);
  EXPECT_EQ(reply[0]["id"], "0");
  EXPECT_EQ(reply[0]["data"]["message"], "score updated");
  const Json& board = reply[1]["data"];
  EXPECT_EQ(board["userResult"], 0);
  ASSERT_EQ(board["result"].size(), 1u);
  EXPECT_EQ(board["result"][0]["userId"], "p1");
  EXPECT_EQ(board["result"][0]["amount"], 7);
  const Json metadata = Json::parse(board["result"][0]["metadata"].get<std::string>());
  EXPECT_EQ(metadata["user_name"], "ANNA");
}

TEST_F(LeaderboardRoutesTest, TheServersClockRollsTheWeekOver) {
  Post(GameBatch("p1", Update("0", "11", "p1", 7, "2026-W52", "ANNA")));
  now = kMondayMorning;
  Json stale = Post(GameBatch("p1", Update("1", "11", "p1", 8, "2026-W52", "ANNA")));
  EXPECT_EQ(stale[0]["data"]["message"], "wrong leaderboard id");
  EXPECT_EQ(stale[0]["data"]["leaderboardId"], "2026-W53");

  // The amount sent is 0, so last week's 7 would show if it were carried over and added to, or
  // kept as the higher score.
  Json fresh = Post(GameBatch(
      "p1", Update("2", "11", "p1", 0, "2026-W53", "ANNA") + "," + Board("3", "11", "p1")));
  EXPECT_EQ(fresh[0]["data"]["message"], "score updated");
  EXPECT_EQ(fresh[1]["data"]["result"][0]["amount"], 0) << "the new week starts empty";
}

TEST_F(LeaderboardRoutesTest, ScoresNeedTheDeviceSecretThatFirstClaimedThePlayer) {
  Json without = Post(GameBatch("p2", Update("0", "10", "p2", 3, "all", "BO")), "");
  EXPECT_EQ(without[0]["errorId"], "device_secret_missing");
  // The first batch with a secret claims p2, which the refused one before it must not have done.
  // The next one, with another secret, gets its error inside a reply whose HTTP status is still
  // 200.
  Post(GameBatch("p2", Update("1", "10", "p2", 3, "all", "BO")));
  Json other =
      Post(GameBatch("p2", Update("2", "10", "p2", 99, "all", "BO")), std::string(64, 'b'));
  EXPECT_EQ(other[0]["errorId"], "device_secret_mismatch");
  for (const std::string& line : server.LogLines()) {
    EXPECT_EQ(line.find(kSecret), std::string::npos) << "a secret in the log: " << line;
  }
}

TEST_F(LeaderboardRoutesTest, BodiesAreCappedAt64KiBAndOtherFaultsAreJsonErrors) {
  TestClient client = server.Client();
  // The padding alone is 65536 bytes, so the envelope around it takes the body over the limit.
  // Spaces are legal inside an empty array, so the batch is still valid JSON.
  const std::string big = GameBatch("p3", std::string(64 * 1024, ' '));
  auto tooLarge = client.Post("/", big, "application/json");
  ASSERT_TRUE(tooLarge.has_value());
  EXPECT_EQ(tooLarge->status, 413);

  Json notJson = Post("not json", kSecret, 400);
  EXPECT_TRUE(notJson.contains("error"));
}

TEST_F(LeaderboardRoutesTest, GetOfTheRootStillServesThePage) {
  server.Root().Write("web/index.html", "<html>game</html>");
  TestClient client = server.Client();
  auto page = client.Get("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("game"), std::string::npos);
}

}  // namespace
}  // namespace marbleth
