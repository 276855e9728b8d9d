// Device ids are public (invitation links, leaderboard rows), so only the
// device's own registration binds an id to its secret: a write naming an id
// no device registered is refused and binds nothing, and the real device
// registers and writes afterwards as if nobody had tried.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/invites/InviteRoutes.h"
#include "server/leaderboard/LeaderboardPeriods.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kNow = 1'750'000'000;
const std::string kRealSecret(64, 'a');
const std::string kAttackerSecret(64, 'e');

TestClient::Headers Identity(const std::string& id, const std::string& secret) {
  return {{"Content-Type", "application/json"},
          {"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", secret}};
}

std::string ScoreBatch(const std::string& player) {
  const Json update = {
      {"requestType", "updateLeaderboardQuiz"},
      {"type", "11"},
      {"userId", player},
      {"amount", "7"},
      {"metadata", R"({"user_name":"ANNA"})"},
      {"leaderboardId", LeaderboardPeriods::CurrentId(LeaderboardType::Week, kNow)},
      {"id", "0"}};
  return Json{{"playerId", player}, {"requests", Json::array({update})}}.dump();
}

const char* kBackup =
    R"({"game_data":{"is_first_enter":false,"level_completed":1,"level_data_base":"[]",)"
    R"("coins":5,"total_ltv":0,"user_name":"x"},"firestore_data":{"hint_cost":50}})";

struct Write {
  const char* what;
  const char* method;
  const char* path;
  std::string body;
};

// Whether the write was taken: a 200 reply, and for a score batch its one
// element stored.
bool Taken(const Write& write, const TestResponse& res) {
  if (res.status != 200) return false;
  if (std::string(write.path) != "/") return true;
  Json reply = Json::parse(res.body, nullptr, false);
  return reply.is_array() && reply[0]["data"]["message"] == "score updated";
}

class DeviceRegistration : public ::testing::Test {
 protected:
  TestResponse Register(const std::string& id, const std::string& secret) {
    return client_.Call("POST", "/devices/register", Identity(id, secret));
  }
  std::vector<Write> Writes(const std::string& id) {
    return {
        {"a score", "POST", "/", ScoreBatch(id)},
        {"a backup", "PUT", "/backup", kBackup},
        {"a rating", "POST", "/ratings", R"({"stars":5})"},
        {"a push registration", "POST", "/push/register", ""},
        {"an invitation join", "POST", "/invites/join", R"({"inviter":"inviter-1"})"},
        {"an invitation read", "GET", "/invites/me", ""},
    };
  }

  TestServer server_{{}, {}, [](ServerContext& c) { c.unixNow = [] { return kNow; }; }};
  TestClient client_ = server_.Client();
  std::unique_ptr<Storage> storage_ = Storage::Open("", server_.Db());
};

TEST_F(DeviceRegistration, RegisteringIsIdempotentAndAnIdKeepsItsFirstSecret) {
  TestResponse first = Register("device-1", kRealSecret);
  EXPECT_EQ(first.status, 201) << first.body;
  EXPECT_EQ(Json::parse(first.body), (Json{{"registered", true}}));
  EXPECT_EQ(Register("device-1", kRealSecret).status, 200) << "a retry";
  TestResponse taken = Register("device-1", kAttackerSecret);
  EXPECT_EQ(taken.status, 403) << taken.body;
  EXPECT_EQ(Json::parse(taken.body)["error"], "device secret does not match");
  EXPECT_EQ(Register("device-1", kRealSecret).status, 200) << "the refusal changed nothing";
  EXPECT_EQ(storage_->Documents().Get(InviteRoutes::kCollection, "device-1"),
            (Json{{"invitees", Json::array()}}))
      << "a device's own invitation document is made at its registration";
  EXPECT_EQ(client_.Call("POST", "/devices/register", {}).status, 401);
}

// Whoever wrote first with an unbound id used to own it, and the real
// device met "device secret does not match" for good.
TEST_F(DeviceRegistration, WritesWithAnUnregisteredIdAreRefusedAndBindNothing) {
  ASSERT_EQ(Register("inviter-1", std::string(64, 'i')).status, 201);
  const std::string victim = "3f2b8c1e-9a4d-4e6f-b1c2-7d8e9f0a1b2c";
  for (const Write& write : Writes(victim)) {
    TestResponse res =
        client_.Call(write.method, write.path, Identity(victim, kAttackerSecret), write.body);
    EXPECT_FALSE(Taken(write, res)) << write.what << ": " << res.body;
    if (std::string(write.path) == "/") {
      EXPECT_NE(res.body.find("device_not_registered"), std::string::npos) << res.body;
    } else {
      EXPECT_EQ(res.status, 403) << write.what << ": " << res.body;
      EXPECT_NE(res.body.find("device not registered"), std::string::npos) << res.body;
    }
    EXPECT_FALSE(storage_->Devices().IsBound(victim)) << write.what;
  }
  EXPECT_FALSE(storage_->Documents().Get(InviteRoutes::kCollection, victim));

  ASSERT_EQ(Register(victim, kRealSecret).status, 201);
  for (const Write& write : Writes(victim)) {
    TestResponse res =
        client_.Call(write.method, write.path, Identity(victim, kRealSecret), write.body);
    EXPECT_TRUE(Taken(write, res)) << write.what << ": " << res.body;
  }
  for (const Write& write : Writes(victim)) {
    TestResponse res =
        client_.Call(write.method, write.path, Identity(victim, kAttackerSecret), write.body);
    EXPECT_EQ(res.status == 403 || !Taken(write, res), true) << write.what << ": " << res.body;
  }
}

TEST_F(DeviceRegistration, ADeviceBoundBeforeRegistrationsKeepsItsBinding) {
  // Bound by its first score on a server that bound ids on first use.
  storage_->Devices().Register("old-device", kRealSecret);
  TestResponse score =
      client_.Call("POST", "/", Identity("old-device", kRealSecret), ScoreBatch("old-device"));
  EXPECT_NE(score.body.find("score updated"), std::string::npos) << score.body;
  EXPECT_EQ(client_.Call("POST", "/ratings", Identity("old-device", kRealSecret), R"({"stars":4})")
                .status,
            200);
  EXPECT_EQ(Register("old-device", kRealSecret).status, 200);
  EXPECT_EQ(Register("old-device", kAttackerSecret).status, 403);
}

}  // namespace
}  // namespace marbleth
