// The "inviteUsers" writes: a device registers itself with its inviter once,
// marks only its own invitees rewarded, and every other write is refused
// with nothing stored.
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

class Invites : public ::testing::Test {
 protected:
  TestResponse Call(const std::string& method, const std::string& path,
                    const TestClient::Headers& headers, const std::string& body = "") {
    auto res = client_.Request(method, path, headers, body);
    EXPECT_TRUE(res) << path;
    return res.value_or(TestResponse{});
  }
  TestResponse Join(const std::string& self, const std::string& inviter) {
    return Call("POST", "/invites/join", Identity(self), Json{{"inviter", inviter}}.dump());
  }
  std::optional<Json> Stored(const std::string& id) {
    return storage_->Documents().Get(InviteRoutes::kCollection, id);
  }
  Json Everything() {
    Json all = Json::object();
    for (const char* id : {"A", "B", "C", "D"}) {
      auto doc = Stored(id);
      all[id] = doc ? *doc : Json();
    }
    return all;
  }

  TestServer server_;
  TestClient client_ = server_.Client();
  // The server's tables, read through a store of their own.
  std::unique_ptr<Storage> storage_ = Storage::Open("", server_.Db());
};

TEST_F(Invites, InviteesJoinOnceAndTheInviterMarksThemRewarded) {
  ASSERT_EQ(Join("B", "A").status, 200);
  ASSERT_EQ(Join("C", "A").status, 200);
  EXPECT_EQ(*Stored("B"), (Json{{"referred_by", "A"}}));
  EXPECT_EQ(*Stored("A"), Json::parse(R"({"invitees":[{"udid":"B","is_rewarded":false},
                                                      {"udid":"C","is_rewarded":false}]})"));

  auto own = Call("GET", "/invites/me", Identity("A"));
  EXPECT_EQ(own.status, 200);
  EXPECT_EQ(Json::parse(own.body), *Stored("A"));

  auto marked = Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["B","nobody"]})");
  EXPECT_EQ(marked.status, 200);
  Json expected = Json::parse(R"({"invitees":[{"udid":"B","is_rewarded":true},
                                              {"udid":"C","is_rewarded":false}]})");
  EXPECT_EQ(Json::parse(marked.body), expected);
  EXPECT_EQ(*Stored("A"), expected);

  // Marking again changes nothing and keeps true as true.
  Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["B"]})");
  EXPECT_EQ(*Stored("A"), expected);
}

TEST_F(Invites, ReadsOnlyTheDevicesOwnDocument) {
  Join("B", "A");
  // A device with no document yet reads an empty list, and reading
  // creates nothing.
  auto none = Call("GET", "/invites/me", Identity("D"));
  EXPECT_EQ(none.status, 200);
  EXPECT_EQ(Json::parse(none.body), (Json{{"invitees", Json::array()}}));
  EXPECT_FALSE(Stored("D").has_value());
  EXPECT_EQ(Call("GET", "/invites/me", {}).status, 401);
  EXPECT_EQ(Call("GET", "/invites/me", Identity("A")).status, 200);  // binds A
  EXPECT_EQ(Call("GET", "/invites/me", Identity("A", "a-guessed-secret-0000")).status, 403);
}

TEST_F(Invites, RefusedWritesStoreNothing) {
  // Start: B and C invited by A; A has marked nothing; every id is bound.
  ASSERT_EQ(Join("B", "A").status, 200);
  ASSERT_EQ(Join("C", "A").status, 200);
  Call("GET", "/invites/me", Identity("A"));
  Call("GET", "/invites/me", Identity("D"));
  Call("POST", "/invites/rewarded", Identity("A"), R"({"udids":["C"]})");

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
      {"an inviter, already holding a document, joins", "/invites/join", Identity("A"),
       R"({"inviter":"D"})", 409},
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
    TestResponse res = Call("POST", c.path, c.headers, c.body);
    EXPECT_EQ(res.status, c.status) << c.why << ": " << res.body;
    Json error = Json::parse(res.body, nullptr, false);
    EXPECT_TRUE(error.is_object() && error.contains("error")) << c.why << ": " << res.body;
    EXPECT_EQ(Everything(), before) << c.why;
  }
  // A device's own invitees only: C marking "B" in its own document is a no-op.
  Call("POST", "/invites/rewarded", Identity("C"), R"({"udids":["B"]})");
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
      auto res = client.Request("POST", "/invites/join", Identity(id), R"({"inviter":"A"})");
      statuses[i] = res ? res->status : 0;
    });
  }
  for (auto& t : threads) t.join();
  for (int status : statuses) EXPECT_EQ(status, 200);
  EXPECT_EQ(Stored("A")->at("invitees").size(), static_cast<std::size_t>(kInvitees));
}

}  // namespace
}  // namespace marbleth
