// The game's leaderboard client against the real server: VelmoraApi and
// DeviceIdentity over real HTTP (LoopbackHttp) to TestServer on loopback,
// with the server's clock in the test's hands.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "content/GameData.h"
#include "online/DeviceIdentity.h"
#include "online/DeviceRegistration.h"
#include "online/GameHelper.h"
#include "online/IdentityHeaders.h"
#include "online/LeaderBoardStars.h"
#include "online/VelmoraApi.h"
#include "platform/headless/TestDriver.h"
#include "tests/server/LoopbackHttp.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kSundayNight = 1798415940;    // 2026-12-27 23:59 UTC, week 2026-W52
constexpr std::int64_t kMondayMorning = 1798416030;  // 2026-12-28 00:00:30, week 2026-W53
constexpr int kWeek = static_cast<int>(LeaderBoardTypeEnum::week);

// A loopback socket listening on a free port that never accepts (the
// kernel still completes connections into its backlog); -1 on failure.
int Listener(sockaddr_in& address) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 4) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

// A loopback port where nothing listens (connections are refused).
int ClosedPort() {
  sockaddr_in address{};
  const int listener = Listener(address);
  close(listener);
  return ntohs(address.sin_port);
}

// The implicit move runs nlohmann's invariant check, which clang-tidy counts
// as a possible throw.
struct Outcome {  // NOLINT(bugprone-exception-escape)
  Json node;
  bool error = false;
  bool done = false;
};

class LeaderboardClientServerTest : public ::testing::Test {
 protected:
  LeaderboardClientServerTest()
      : server({}, {}, [this](ServerContext& context) {
          context.unixNow = [this] { return now.load(); };
        }) {}

  void SetUp() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
    Platform::Get().http = &http;
    // The helper's start registers the device it finds; each player below
    // is a device of its own that registers before its first write.
    driver.platform().device.deviceId = "p-first-start";
    driver.platform().device.serviceBaseUrl = "http://127.0.0.1:" + std::to_string(server.Port());
    helper = driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    driver.Step();
    api = &VelmoraApi::Get();
    api->url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    driver.Step();
    PlayAs("p-anna", "ANNA", "FR");
  }
  void TearDown() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
  }

  // The game as another player. A new device makes a new secret (its secret
  // file is gone); otherwise the secret on file is read again, as after a
  // restart.
  void PlayAs(const std::string& playerId, const std::string& name, const std::string& country,
              bool newDevice = true) {
    helper->deviceUdid = playerId;
    GameData& data = GameData::Instance();
    data.userName = name;
    data.countryCode = country;
    DeviceIdentity::ResetForTests();
    if (newDevice) {
      driver.platform().files.DeleteFile(DeviceIdentity::SecretPath());
      driver.platform().files.DeleteFile(DeviceRegistration::FlagPath());
    }
  }

  // Steps frames (with a little real time for the network) until the
  // condition holds; false after ten real seconds.
  bool Await(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // One request through the client, answered.
  Outcome Call(const std::function<void(VelmoraApi::Callback)>& send) {
    auto outcome = std::make_shared<Outcome>();
    send([outcome](const Json& node, bool error) { *outcome = {node, error, true}; });
    EXPECT_TRUE(Await([&] { return outcome->done; })) << "no answer";
    return *outcome;
  }
  Outcome Score(int stars, const std::string& period) {
    return Call([&](auto done) { api->UpdateLeaderboardSystem(kWeek, period, stars, done); });
  }
  Json WorldBoard() {
    Outcome board = Call([&](auto done) { api->GetGlobalLeaderboard(kWeek, done); });
    EXPECT_FALSE(board.error) << board.node.dump();
    return board.node["data"];
  }

  // The main-menu refresh of the three boards, through to its last answer.
  void RefreshAtMenuStart() {
    const std::size_t before = BatchesSent();
    helper->UpdateLeaderBoard();
    ASSERT_TRUE(Await([&] { return BatchesSent() > before && http.InFlight() == 0; }));
    driver.StepFrames(2);  // the answers' frame
  }

  // The leaderboard's own requests (not the device's registrations).
  std::size_t BatchesSent() const {
    std::size_t batches = 0;
    for (const HttpCall& call : http.Sent()) batches += call.url == api->url ? 1 : 0;
    return batches;
  }

  static std::vector<std::string> Players(const Json& board) {
    std::vector<std::string> players;
    for (const Json& row : board["result"]) players.push_back(row["userId"]);
    return players;
  }

  std::atomic<std::int64_t> now{kSundayNight};
  TestServer server;
  TestDriver driver;
  LoopbackHttp http;  // before the driver's engine goes
  GameHelper* helper = nullptr;
  VelmoraApi* api = nullptr;
};

TEST_F(LeaderboardClientServerTest, ScoresFromThreeDevicesComeBackAsOneOrderedBoard) {
  PlayAs("p-ben", "BEN", "DE");
  EXPECT_EQ(Score(30, "2026-W52").node["data"]["message"], "score updated");
  PlayAs("p-cara", "CARA", "FR");
  EXPECT_EQ(Score(20, "2026-W52").node["data"]["message"], "score updated");
  PlayAs("p-anna", "ANNA", "FR");
  EXPECT_EQ(Score(12, "2026-W52").node["data"]["message"], "score updated");

  const Json world = WorldBoard();
  EXPECT_EQ(Players(world), (std::vector<std::string>{"p-ben", "p-cara", "p-anna"}));
  EXPECT_EQ(world["userResult"], 2);
  EXPECT_EQ(world["leaderboardId"], "2026-W52");
  const Json& ben = world["result"][0];
  EXPECT_EQ(ben["amount"], 30);
  EXPECT_EQ(ben["country"], "DE");
  EXPECT_EQ(Json::parse(ben["metadata"].get<std::string>())["user_name"], "BEN")
      << "the metadata the game wrote comes back as text";

  Outcome local = Call([&](auto done) { api->GetLocalLeaderboard(kWeek, done); });
  ASSERT_FALSE(local.error);
  EXPECT_EQ(Players(local.node["data"]), (std::vector<std::string>{"p-cara", "p-anna"}));
  EXPECT_EQ(local.node["data"]["userResult"], 1) << "the place among the player's country";

  EXPECT_EQ(Score(3, "2026-W52").node["data"]["message"], "score updated");
  EXPECT_EQ(WorldBoard()["result"][2]["amount"], 3) << "the latest score counts, also a lower one";
}

TEST_F(LeaderboardClientServerTest, AWeekChangeRenewsTheHeldIdAndStartsTheNewBoardEmpty) {
  GameData& data = GameData::Instance();
  data.levelsDataBase.resize(1);
  data.levelsDataBase[0].stars = 40;

  // First start: the game holds no ids yet, so every update is refused and
  // every held id renewed.
  RefreshAtMenuStart();
  EXPECT_EQ(data.allTimeId, "all");
  EXPECT_EQ(data.weekId, "2026-W52");
  EXPECT_EQ(data.monthId, "2026-12");
  EXPECT_TRUE(WorldBoard()["result"].empty());

  data.levelsDataBase[0].weekStars = 5;
  data.levelsDataBase[0].monthStars = 6;
  RefreshAtMenuStart();
  EXPECT_EQ(Players(WorldBoard()), (std::vector<std::string>{"p-anna"}));

  // Past midnight a new week has begun on the server: the week update is
  // refused with the new id, the week's stars start again; the month stays.
  now = kMondayMorning;
  data.levelsDataBase[0].weekStars = 9;
  RefreshAtMenuStart();
  EXPECT_EQ(data.weekId, "2026-W53");
  EXPECT_EQ(data.levelsDataBase[0].weekStars, 0);
  EXPECT_EQ(data.monthId, "2026-12");
  EXPECT_EQ(data.levelsDataBase[0].monthStars, 6);
  Json week = WorldBoard();
  EXPECT_EQ(week["leaderboardId"], "2026-W53");
  EXPECT_TRUE(week["result"].empty()) << "the refused score went nowhere";
  EXPECT_EQ(week["userResult"], -1);

  data.levelsDataBase[0].weekStars = 2;
  RefreshAtMenuStart();
  week = WorldBoard();
  ASSERT_EQ(Players(week), (std::vector<std::string>{"p-anna"}));
  EXPECT_EQ(week["result"][0]["amount"], 2);
  EXPECT_EQ(week["userResult"], 0);
}

TEST_F(LeaderboardClientServerTest, OnlyTheDeviceThatFirstScoredForAPlayerMayScoreForIt) {
  EXPECT_EQ(Score(12, "2026-W52").node["data"]["message"], "score updated");
  std::string secret;
  ASSERT_TRUE(driver.platform().files.ReadFile(DeviceIdentity::SecretPath(), secret));
  EXPECT_TRUE(DeviceIdentity::IsValidSecret(secret));
  for (const HttpCall& call : http.Sent()) {
    auto id = call.headers.find(IdentityHeaders::kDeviceIdHeader);
    if (id != call.headers.end() && id->second == "p-first-start") continue;
    EXPECT_EQ(call.headers.at(VelmoraApi::kDeviceSecretHeader), secret);
    EXPECT_EQ(call.body.find(secret), std::string::npos) << "the secret goes only in its header";
  }

  // Another device claims the same player id: refused, the board unchanged.
  PlayAs("p-anna", "MALLORY", "FR", /*newDevice=*/true);
  const Outcome refused = Score(99, "2026-W52");
  EXPECT_TRUE(refused.error);
  EXPECT_EQ(refused.node["errorId"], "device_secret_mismatch");
  Json board = WorldBoard();
  ASSERT_EQ(board["result"].size(), 1u);
  EXPECT_EQ(board["result"][0]["amount"], 12);
  EXPECT_EQ(Json::parse(board["result"][0]["metadata"].get<std::string>())["user_name"], "ANNA");

  // The first device, restarted, reads its secret from file and still scores.
  ASSERT_TRUE(driver.platform().files.WriteFile(DeviceIdentity::SecretPath(), secret));
  PlayAs("p-anna", "ANNA", "FR", /*newDevice=*/false);
  EXPECT_EQ(Score(14, "2026-W52").node["data"]["message"], "score updated");
  EXPECT_EQ(WorldBoard()["result"][0]["amount"], 14);
}

TEST_F(LeaderboardClientServerTest, AServerThatIsGoneFailsEveryRequestOfTheBatch) {
  api->url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  auto first = std::make_shared<Outcome>();
  auto second = std::make_shared<Outcome>();
  api->GetGlobalLeaderboard(kWeek, [first](const Json& node, bool error) {
    *first = {node, error, true};
  });
  api->UpdateLeaderboardSystem(kWeek, "2026-W52", 4, [second](const Json& node, bool error) {
    *second = {node, error, true};
  });
  ASSERT_TRUE(Await([&] { return first->done && second->done; }));
  EXPECT_TRUE(first->error);
  EXPECT_TRUE(second->error);
  EXPECT_EQ(first->node, "error");
}

// The loopback client itself: a server that takes the connection and never
// answers must still end the call, as a browser's time-out does.
TEST(LoopbackHttpTest, ASilentServerTimesOut) {
  sockaddr_in address{};
  const int listener = Listener(address);
  ASSERT_GE(listener, 0);

  HttpCall call;
  call.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/time";
  call.timeoutSeconds = 0.2;
  const HttpResult result = LoopbackHttp::Exchange(call);
  close(listener);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.timedOut) << result.error;
  call.url = "ftp://127.0.0.1/";
  EXPECT_EQ(LoopbackHttp::Exchange(call).status, 0);
  EXPECT_FALSE(LoopbackHttp::Exchange(call).error.empty());
}

}  // namespace
}  // namespace marbleth
