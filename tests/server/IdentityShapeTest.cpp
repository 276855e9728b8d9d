// Every route that takes a device id, a player id or a device secret holds
// them to one shape, answers anything else 400 with the rule, and stores
// nothing for it (no binding, no document, no row, no link).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/invites/InviteRoutes.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

const std::string kSecret(64, 'c');
// What an attacker put in a leaderboard row: markup and control bytes.
const std::string kHostileId = std::string("<img src=x onerror=alert(1)>") + '\0' + "\a\x1b";

TestClient::Headers Identity(const std::string& id, const std::string& secret = kSecret) {
  return {{"Content-Type", "application/json"},
          {"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", secret}};
}

std::string LeaderboardBatch(const std::string& player, const std::string& userId) {
  const Json update = {{"requestType", "updateLeaderboardQuiz"},
                       {"type", "11"},
                       {"userId", userId},
                       {"amount", "7"},
                       {"metadata", R"({"user_name":"ANNA"})"},
                       {"leaderboardId", ""},
                       {"id", "0"}};
  return Json{{"playerId", player}, {"requests", Json::array({update})}}.dump();
}

class IdentityShape : public ::testing::Test {
 protected:
  bool Unbound(const std::string& id) { return !storage_->Devices().IsBound(id); }

  TestServer server_;
  TestClient client_ = server_.Client();
  std::unique_ptr<Storage> storage_ = Storage::Open("", server_.Db());
};

TEST_F(IdentityShape, DeviceRoutesRefuseIdsAndSecretsOfAnotherShape) {
  struct Route {
    const char* method;
    const char* path;
    const char* body;
  };
  const std::vector<Route> routes = {
      {"POST", "/devices/register", ""},
      {"PUT", "/backup", R"({"version":1})"},
      {"POST", "/backup/code", ""},
      {"POST", "/ratings", R"({"stars":5})"},
      {"POST", "/push/register", ""},
      {"GET", "/invites/me", ""},
      {"POST", "/invites/join", R"({"inviter":"inviter-1"})"},
      {"POST", "/invites/rewarded", R"({"udids":[]})"},
  };
  struct Identity {
    const char* why;
    std::string id;
    std::string secret;
    const char* rule;  // in the error
  };
  const std::vector<Identity> identities = {
      {"a 1-byte secret", "device-one", "s", "16 to 256 bytes"},
      {"a 15-byte secret", "device-two", std::string(15, 's'), "16 to 256 bytes"},
      {"a 257-byte secret", "device-three", std::string(257, 's'), "16 to 256 bytes"},
      {"markup in the id", "<img src=x onerror=alert(1)>", kSecret, "letters, digits"},
      {"a separator in the id", "device:four", kSecret, "letters, digits"},
      {"a path in the id", "../device-five", kSecret, "letters, digits"},
      {"a 65-character id", std::string(65, 'd'), kSecret, "1 to 64"},
  };
  for (const Route& route : routes) {
    for (const Identity& identity : identities) {
      TestResponse res = client_.Call(
          route.method, route.path, ::marbleth::Identity(identity.id, identity.secret), route.body);
      EXPECT_EQ(res.status, 400) << route.path << ", " << identity.why << ": " << res.body;
      Json error = Json::parse(res.body, nullptr, false);
      ASSERT_TRUE(error.is_object() && error["error"].is_string()) << res.body;
      EXPECT_NE(error["error"].get<std::string>().find(identity.rule), std::string::npos)
          << route.path << ", " << identity.why << ": " << res.body;
    }
  }
  EXPECT_TRUE(Unbound("device-one"));
  EXPECT_TRUE(Unbound("device-two"));
  EXPECT_TRUE(Unbound("device-three"));
}

TEST_F(IdentityShape, TheShapesBoundsAreAccepted) {
  const std::string longest(64, 'd');
  ASSERT_TRUE(client_.RegisterDevice(longest, std::string(16, 's')));
  ASSERT_TRUE(client_.RegisterDevice("d", std::string(256, 's')));
  EXPECT_EQ(
      client_.Call("POST", "/ratings", Identity(longest, std::string(16, 's')), R"({"stars":4})")
          .status,
      200);
  EXPECT_EQ(client_.Call("POST", "/ratings", Identity("d", std::string(256, 's')), R"({"stars":4})")
                .status,
            200);
  // The ids the game makes: a random UUID, 32 hex digits, a platform name.
  for (const char* id : {"3f2b8c1e-9a4d-4e6f-b1c2-7d8e9f0a1b2c", "0123456789abcdef0123456789abcdef",
                         "headless-device_0001"}) {
    ASSERT_TRUE(client_.RegisterDevice(id, kSecret)) << id;
    EXPECT_EQ(client_.Call("POST", "/ratings", Identity(id), R"({"stars":4})").status, 200) << id;
  }
}

TEST_F(IdentityShape, IdsInBodiesAreRefusedWithNothingStored) {
  struct Case {
    const char* why;
    std::string path;
    Json body;
  };
  const std::vector<Case> cases = {
      {"an inviter with markup", "/invites/join", {{"inviter", kHostileId}}},
      {"an inviter with a separator", "/invites/join", {{"inviter", "a:b"}}},
      {"an invitee with markup", "/invites/rewarded", {{"udids", {"fine-id", kHostileId}}}},
      {"a link for markup", "/links", {{"udid", kHostileId}}},
      {"a link for a 65-character id", "/links", {{"udid", std::string(65, 'u')}}},
  };
  ASSERT_TRUE(client_.RegisterDevice("device-one", kSecret));
  for (const Case& c : cases) {
    TestResponse res = client_.Call("POST", c.path, Identity("device-one"), c.body.dump());
    EXPECT_EQ(res.status, 400) << c.why << ": " << res.body;
    EXPECT_NE(res.body.find("letters, digits"), std::string::npos) << c.why << ": " << res.body;
  }
  EXPECT_EQ(storage_->Documents().Get(InviteRoutes::kCollection, "device-one"),
            (Json{{"invitees", Json::array()}}))
      << "the registration's own document, unchanged";
}

TEST_F(IdentityShape, ALeaderboardPlayerIdOfAnotherShapeStoresNoScore) {
  TestClient::Headers headers = {{"Content-Type", "application/json"},
                                 {"X-Marbleth-Device-Secret", kSecret}};
  for (const std::string& player : {kHostileId, std::string("a b"), std::string(65, 'p')}) {
    TestResponse res = client_.Call("POST", "/", headers, LeaderboardBatch(player, player));
    EXPECT_EQ(res.status, 400) << res.body;
    EXPECT_NE(res.body.find("\\\"playerId\\\" must be 1 to 64"), std::string::npos) << res.body;
  }
  EXPECT_TRUE(Unbound(std::string(65, 'p')));

  // A read for a malformed userId is refused on its own element.
  const Json read = {
      {"requestType", "getLeaderboardQuiz"}, {"type", "11"}, {"userId", kHostileId}, {"id", "1"}};
  TestResponse res =
      client_.Call("POST", "/", headers, Json{{"requests", Json::array({read})}}.dump());
  ASSERT_EQ(res.status, 200) << res.body;
  Json reply = Json::parse(res.body);
  EXPECT_EQ(reply[0]["errorId"], "bad_request") << reply;
  EXPECT_NE(reply[0]["message"].get<std::string>().find("\"userId\" must be"), std::string::npos);
}

}  // namespace
}  // namespace marbleth
