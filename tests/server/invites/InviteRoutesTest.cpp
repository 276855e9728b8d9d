// The "inviteUsers" writes: a registered device names its inviter once, is
// counted by the inviter only once it has played, marks only its own
// invitees rewarded, and every other write is refused with nothing stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/invites/InviteRoutes.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

TestClient::Headers Identity(const std::string& id, const std::string& secret = "") {
  return {{"Content-Type", "application/json"},
          {"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", secret.empty() ? "secret-of-device-" + id : secret}};
}

// A small backup of the game's shape: the server takes it as the device's
// first sign of play.
const char* kBackup =
    R"({"game_data":{"is_first_enter":false,"level_completed":1,"level_data_base":"[]",)"
    R"("coins":5,"total_ltv":0,"user_name":"x"},"firestore_data":{"hint_cost":50}})";

class Invites : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* id : {"A", "B", "C", "D"}) {
      ASSERT_TRUE(client_.RegisterDevice(id, "secret-of-device-" + std::string(id)));
    }
  }
  // Registers `id` and has it play (its first backup).
  void Plays(const std::string& id, TestClient& client) {
    client.RegisterDevice(id, "secret-of-device-" + id);
    auto res = client.Request("PUT", "/backup", Identity(id), kBackup);
    ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
  }
  void Plays(const std::string& id) { Plays(id, client_); }
  TestResponse Join(const std::string& self, const std::string& inviter) {
    return client_.Call("POST", "/invites/join", Identity(self), Json{{"inviter", inviter}}.dump());
  }
  std::optional<Json> Stored(const std::string& id) {
    return storage_->Documents().Get(InviteRoutes::kCollection, id);
  }
  Json Everything() {
    Json all = Json::object();
    for (const char* id : {"A", "B", "C", "D", "E"}) {
      auto doc = Stored(id);
      all[id] = doc ? *doc : Json();
    }
    return all;
  }

  // Many joins from the one loopback address: the daily cap has its own test.
  TestServer server_{[](ServerSettings& s) { s.joinsPerDay = 0; }};
  TestClient client_ = server_.Client();
  // The server's tables, read through a store of their own.
  std::unique_ptr<Storage> storage_ = Storage::Open("", server_.Db());
};

TEST_F(Invites, InviteesJoinOnceAndTheInviterMarksThemRewarded) {
  ASSERT_EQ(Join("B", "A").status, 200);
  ASSERT_EQ(Join("C", "A").status, 200);
  Plays("B");
  Plays("C");
  EXPECT_EQ(*Stored("B"), (Json{{"referred_by", "A"}, {"invitees", Json::array()}}));
  EXPECT_EQ(*Stored("A"), Json::parse(R"({"invitees":[{"udid":"B","is_rewarded":false},
                                                      {"udid":"C","is_rewarded":false}]})"));

  auto own = client_.Call("GET", "/invites/me", Identity("A"));
  EXPECT_EQ(own.status, 200);
  EXPECT_EQ(Json::parse(own.body), *Stored("A"));

  auto marked =
      client_.Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["B","nobody"]})");
  EXPECT_EQ(marked.status, 200);
  Json expected = Json::parse(R"({"invitees":[{"udid":"B","is_rewarded":true},
                                              {"udid":"C","is_rewarded":false}]})");
  EXPECT_EQ(Json::parse(marked.body), expected);
  EXPECT_EQ(*Stored("A"), expected);

  // Marking again changes nothing and keeps true as true.
  client_.Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["B"]})");
  EXPECT_EQ(*Stored("A"), expected);
}

TEST_F(Invites, ReadsOnlyTheDevicesOwnDocument) {
  Join("B", "A");
  Plays("B");
  // A registered device nobody invited reads an empty list.
  auto none = client_.Call("GET", "/invites/me", Identity("D"));
  EXPECT_EQ(none.status, 200);
  EXPECT_EQ(Json::parse(none.body), (Json{{"invitees", Json::array()}}));
  auto own = client_.Call("GET", "/invites/me", Identity("A"));
  EXPECT_EQ(own.status, 200);
  EXPECT_EQ(Json::parse(own.body)["invitees"].size(), 1u);
  EXPECT_EQ(client_.Call("GET", "/invites/me", {}).status, 401);
  EXPECT_EQ(client_.Call("GET", "/invites/me", Identity("A", "a-guessed-secret-0000")).status, 403);
  EXPECT_EQ(client_.Call("GET", "/invites/me", Identity("never-registered")).status, 403);
}

// One client with fresh ids used to raise a device's invitees at will and
// mark each rewarded: ids that never play now count for nobody.
TEST_F(Invites, AnInviteeCountsOnlyOnceItHasPlayed) {
  for (int i = 0; i < 10; ++i) {
    const std::string fresh = "farmed" + std::to_string(i);
    ASSERT_TRUE(client_.RegisterDevice(fresh, "secret-of-device-" + fresh));
    ASSERT_EQ(Join(fresh, "A").status, 200);
  }
  EXPECT_EQ(Stored("A")->at("invitees"), Json::array());
  auto marked =
      client_.Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["farmed0"]})");
  EXPECT_EQ(Json::parse(marked.body)["invitees"], Json::array());

  // Played after joining: counted at its first backup, once.
  Plays("farmed3");
  Plays("farmed3");
  EXPECT_EQ(Stored("A")->at("invitees"),
            Json::parse(R"([{"udid":"farmed3","is_rewarded":false}])"));
  // Played before joining: counted at the join.
  Plays("E");
  ASSERT_EQ(Join("E", "A").status, 200);
  EXPECT_EQ(Stored("A")->at("invitees").size(), 2u);
  EXPECT_EQ(Stored("A")->at("invitees")[1]["udid"], "E");
}

// Joining used to make a document for any inviter id, and that device's own
// join later met 409.
TEST_F(Invites, BeingInvitedNeverBlocksInvitingOrBeingInvitedOnce) {
  ASSERT_EQ(Join("B", "A").status, 200);
  Plays("B");
  EXPECT_EQ(Join("A", "C").status, 200) << "an inviter joins someone itself";
  EXPECT_EQ(Join("C", "B").status, 200) << "an invitee invites in turn";
  Plays("A");
  Plays("C");
  EXPECT_EQ(*Stored("A"), Json::parse(R"({"referred_by":"C",
                                          "invitees":[{"udid":"B","is_rewarded":false}]})"));
  EXPECT_EQ(*Stored("B"), Json::parse(R"({"referred_by":"A",
                                          "invitees":[{"udid":"C","is_rewarded":false}]})"));
  EXPECT_EQ(Stored("C")->at("invitees"), Json::parse(R"([{"udid":"A","is_rewarded":false}])"));

  // Naming an id no device registered makes nothing.
  TestResponse unknown = Join("D", "nobody-registered-this");
  EXPECT_EQ(unknown.status, 404) << unknown.body;
  EXPECT_NE(unknown.body.find("not a registered device"), std::string::npos) << unknown.body;
  EXPECT_FALSE(Stored("nobody-registered-this").has_value());
  EXPECT_EQ(Join("D", "A").status, 200) << "a refused join leaves the device free to join";
}

// A device bound by a score before registrations existed keeps its
// binding, and its old document (made by someone else's join) does not
// block its own join.
TEST_F(Invites, DevicesBoundBeforeRegistrationsKeepWorking) {
  storage_->Devices().Register("legacy", "secret-of-device-legacy");
  storage_->Documents().Put(InviteRoutes::kCollection, "legacy",
                            Json::parse(R"({"invitees":[{"udid":"B","is_rewarded":false}]})"));
  EXPECT_EQ(Join("legacy", "A").status, 200);
  EXPECT_EQ(Stored("legacy")->at("referred_by"), "A");
  EXPECT_EQ(Stored("legacy")->at("invitees").size(), 1u);
  EXPECT_EQ(Join("C", "legacy").status, 200);
}

TEST_F(Invites, RefusedWritesStoreNothing) {
  // Start: B and C invited by A and played; A has marked C.
  ASSERT_EQ(Join("B", "A").status, 200);
  ASSERT_EQ(Join("C", "A").status, 200);
  Plays("B");
  Plays("C");
  client_.Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["C"]})");
  storage_->Documents().Remove(InviteRoutes::kCollection, "D");

  struct Case {
    const char* why;
    std::string path;
    TestClient::Headers headers;
    std::string body;
    int status;
  };
  const TestClient::Headers noIdentity = {{"Content-Type", "application/json"}};
  const std::vector<Case> cases = {
      {"join without identity", "/invites/join", noIdentity, R"({"inviter":"A"})", 401},
      {"join with only the id",
       "/invites/join",
       {{"X-Marbleth-Device-Id", "E"}},
       R"({"inviter":"A"})",
       401},
      {"join as another device (wrong secret)", "/invites/join",
       Identity("D", "not-the-secret-of-D"), R"({"inviter":"A"})", 403},
      {"a second referred_by", "/invites/join", Identity("B"), R"({"inviter":"D"})", 409},
      {"the same inviter again", "/invites/join", Identity("B"), R"({"inviter":"A"})", 409},
      {"an unregistered device", "/invites/join", Identity("E"), R"({"inviter":"A"})", 403},
      {"an unregistered inviter", "/invites/join", Identity("D"), R"({"inviter":"E"})", 404},
      {"inviting itself", "/invites/join", Identity("D"), R"({"inviter":"D"})", 400},
      {"adding someone else", "/invites/join", Identity("D"),
       R"({"inviter":"A","udid":"someone-else"})", 400},
      {"an inviter that is no id", "/invites/join", Identity("D"), R"({"inviter":"../A"})", 400},
      {"no inviter", "/invites/join", Identity("D"), R"({})", 400},
      {"not JSON", "/invites/join", Identity("D"), "inviter=A", 400},
      {"reward without identity", "/invites/rewarded", noIdentity, R"({"udids":["B"]})", 401},
      {"reward another device's invitees", "/invites/rewarded",
       Identity("A", "a-stolen-secret-0000"), R"({"udids":["B"]})", 403},
      {"un-rewarding", "/invites/rewarded", Identity("A"), R"({"udids":["C"],"is_rewarded":false})",
       400},
      {"udids that are no list", "/invites/rewarded", Identity("A"), R"({"udids":"B"})", 400},
      {"udids with a number", "/invites/rewarded", Identity("A"), R"({"udids":[1]})", 400},
      {"reward without a document", "/invites/rewarded", Identity("D"), R"({"udids":["B"]})", 404},
  };
  const Json before = Everything();
  for (const Case& c : cases) {
    TestResponse res = client_.Call("POST", c.path, c.headers, c.body);
    EXPECT_EQ(res.status, c.status) << c.why << ": " << res.body;
    Json error = Json::parse(res.body, nullptr, false);
    EXPECT_TRUE(error.is_object() && error.contains("error")) << c.why << ": " << res.body;
    EXPECT_EQ(Everything(), before) << c.why;
  }
  // A device's own invitees only: C marking "B" in its own document is a no-op.
  client_.Call("POST", "/invites/rewarded", Identity("C"), R"({"udids":["B"]})");
  EXPECT_EQ(Everything(), before);
}

TEST_F(Invites, InviteesJoiningAtOnceAreAllKept) {
  constexpr int kInvitees = 16;
  std::vector<std::thread> threads;
  std::vector<int> statuses(kInvitees);
  for (int i = 0; i < kInvitees; ++i) {
    threads.emplace_back([&, i] {
      TestClient client = server_.Client();
      std::string id = "invitee" + std::to_string(i);
      client.RegisterDevice(id, "secret-of-device-" + id);
      auto res = client.Request("POST", "/invites/join", Identity(id), R"({"inviter":"A"})");
      statuses[i] = res ? res->status : 0;
      Plays(id, client);
    });
  }
  for (auto& t : threads) t.join();
  for (int status : statuses) EXPECT_EQ(status, 200);
  EXPECT_EQ(Stored("A")->at("invitees").size(), static_cast<std::size_t>(kInvitees));
}

TEST(InviteJoins, AreCappedPerClientAddressAndDay) {
  TestServer server([](ServerSettings& s) { s.joinsPerDay = 3; });
  TestClient client = server.Client();
  ASSERT_TRUE(client.RegisterDevice("A", "secret-of-device-A"));
  auto join = [&](const std::string& id, const std::string& inviter) {
    client.RegisterDevice(id, "secret-of-device-" + id);
    return *client.Request("POST", "/invites/join", Identity(id),
                           Json{{"inviter", inviter}}.dump());
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(join("fresh" + std::to_string(i), "A").status, 200) << i;
  }
  EXPECT_EQ(join("fresh0", "A").status, 409) << "a refused join spends nothing";
  TestResponse capped = join("fresh3", "A");
  EXPECT_EQ(capped.status, 429) << capped.body;
  EXPECT_NE(capped.body.find("joined 3 invitations today"), std::string::npos) << capped.body;
  const long long retry = std::stoll(capped.Header("Retry-After"));
  EXPECT_GT(retry, 0);
  EXPECT_LE(retry, 24 * 60 * 60);
}

}  // namespace
}  // namespace marbleth
