// Push messages: tokens bound to a device identity, grants queued by the
// admin route or the operator command, delivered on the stream while the
// game is open and kept until acknowledged.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/OperatorCommands.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;
// Tests the push routes, the event stream and the operator's push command against one running
// server. A device registers with its id and secret and gets a token; grants are queued for that
// token through the admin route or the command, then read with Pending or from the stream, and
// removed by an acknowledgement. The fixture gives each test a fresh server whose admin token is
// this constant, which Admin() sends as a bearer token. Message ids run across all devices of a
// server, so the expected ids depend on the order of sends within a test.
constexpr const char* kAdmin = "admin-token-for-tests";

TestClient::Headers Identity(const std::string& id, const std::string& secret = "") {
  return {{"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", secret.empty() ? "secret-of-device-" + id : secret}};
}

TestClient::Headers Admin() {
  return {{"Authorization", std::string("Bearer ") + kAdmin}, {"Content-Type", "application/json"}};
}

// Reads from `conn` until `needle` has arrived or `limit` passes.
std::string ReadUntil(RawConnection& conn, const std::string& needle, milliseconds limit) {
  std::string got;
  auto end = std::chrono::steady_clock::now() + limit;
  // Text is collected across reads, so a needle split between two of them is still found. On a
  // timeout the function returns what has arrived without failing; the caller's checks decide.
  while (got.find(needle) == std::string::npos && std::chrono::steady_clock::now() < end) {
    got += conn.ReadSome(milliseconds(100));
  }
  return got;
}

class Push : public ::testing::Test {
 protected:
  std::string Register(const std::string& device) {
    client_.RegisterDevice(device, "secret-of-device-" + device);
    auto res = client_.Request("POST", "/push/register", Identity(device), "");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
    return Json::parse(res->body).at("token").get<std::string>();
  }
  int SendCoins(const std::string& token, int amount) {
    Json body = {{"to", token}, {"type", "coins"}, {"amount", amount}};
    return client_.Request("POST", "/push/send", Admin(), body.dump())->status;
  }
  Json Pending(const std::string& token) {
    auto res = client_.Request("GET", "/push/pending", {{"X-Marbleth-Push-Token", token}}, "");
    EXPECT_EQ(res->status, 200) << res->body;
    return Json::parse(res->body).at("messages");
  }
  int RunCommand(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> full = args;
    full.push_back("--data");
    full.push_back((server_.Root().Path() / "data").string());
    std::ostringstream o, e;
    int code = OperatorCommands::Run(
        full, [](const std::string&) { return std::nullopt; }, o, e);
    if (out) *out = o.str() + e.str();
    return code;
  }

  // Must stay declared before client_: members are initialised in declaration order, and client_
  // is made from server_.
  TestServer server_{[](ServerSettings& s) { s.adminToken = kAdmin; }};
  TestClient client_ = server_.Client();
};

TEST_F(Push, RegisteringNeedsTheDeviceIdentityAndGivesAFreshToken) {
  EXPECT_EQ(client_.Request("POST", "/push/register", {}, "")->status, 401);
  std::string first = Register("dev1");
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(
      client_.Request("POST", "/push/register", Identity("dev1", "a-guessed-secret-0000"), "")
          ->status,
      403);

  ASSERT_EQ(SendCoins(first, 50), 200);
  std::string second = Register("dev1");
  EXPECT_NE(second, first);
  // The old token is gone; what waited for the device stays.
  EXPECT_EQ(client_.Request("GET", "/push/pending", {{"X-Marbleth-Push-Token", first}}, "")->status,
            401);
  EXPECT_EQ(Pending(second), Json::parse(R"([{"id":1,"type":"coins","data":"50"}])"));
}

TEST_F(Push, MessagesWaitUntilTheirDeviceAcknowledgesThem) {
  std::string a = Register("devA");
  std::string b = Register("devB");
  SendCoins(a, 50);
  SendCoins(a, 25);
  SendCoins(b, 9);
  Json pending = Pending(a);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[1], Json::parse(R"({"id":2,"type":"coins","data":"25"})"));

  // B cannot acknowledge A's messages.
  auto other =
      client_.Request("POST", "/push/ack", {{"X-Marbleth-Push-Token", b}}, R"({"ids":[1,2]})");
  // Acknowledging another device's ids is not an error; it just removes nothing.
  EXPECT_EQ(Json::parse(other->body)["removed"], 0);
  EXPECT_EQ(Pending(a).size(), 2u);

  auto ack = client_.Request("POST", "/push/ack", {{"X-Marbleth-Push-Token", a}}, R"({"ids":[1]})");
  EXPECT_EQ(Json::parse(ack->body)["removed"], 1);
  EXPECT_EQ(Pending(a), Json::parse(R"([{"id":2,"type":"coins","data":"25"}])"));
  EXPECT_EQ(Pending(b).size(), 1u);

  // A missing body, a missing list, a list that is not an array and ids that are not integers are
  // all refused.
  for (const char* body : {"", "{}", R"({"ids":"1"})", R"({"ids":[1.5]})", R"({"ids":["1"]})"}) {
    EXPECT_EQ(client_.Request("POST", "/push/ack", {{"X-Marbleth-Push-Token", a}}, body)->status,
              400)
        << body;
  }
  EXPECT_EQ(
      client_.Request("POST", "/push/ack", {{"X-Marbleth-Push-Token", "nope"}}, R"({"ids":[2]})")
          ->status,
      401);
}

TEST_F(Push, TheAdminRouteChecksTheTokenAndTheMessage) {
  std::string token = Register("dev1");
  EXPECT_EQ(client_
                .Request("POST", "/push/send", {},
                         Json{{"to", token}, {"type", "coins"}, {"amount", 5}}.dump())
                ->status,
            401);
  struct Case {
    Json body;
    int status;
  };
  // Malformed requests give 400, including one with both "to" and "all" or with neither. The last
  // case is well formed but names a token nobody holds, so it gives 404.
  const Case cases[] = {
      {{{"to", token}, {"type", "gems"}, {"amount", 5}}, 400},
      {{{"to", token}, {"amount", 5}}, 400},
      {{{"to", token}, {"type", "coins"}, {"amount", 0}}, 400},
      {{{"to", token}, {"type", "coins"}, {"amount", -3}}, 400},
      {{{"to", token}, {"type", "coins"}, {"amount", 1000001}}, 400},
      {{{"to", token}, {"type", "coins"}, {"amount", "5"}}, 400},
      {{{"to", token}, {"all", true}, {"type", "coins"}, {"amount", 5}}, 400},
      {{{"type", "coins"}, {"amount", 5}}, 400},
      {{{"to", token}, {"type", "coins"}, {"amount", 5}, {"extra", 1}}, 400},
      {{{"to", "unknown-token"}, {"type", "coins"}, {"amount", 5}}, 404},
  };
  for (const Case& c : cases) {
    auto res = client_.Request("POST", "/push/send", Admin(), c.body.dump());
    EXPECT_EQ(res->status, c.status) << c.body.dump() << " " << res->body;
  }
  EXPECT_TRUE(Pending(token).empty());

  Register("dev2");
  auto all =
      client_.Request("POST", "/push/send", Admin(), R"({"all":true,"type":"hints","amount":3})");
  // Sending to all queues one message per registered device, here dev1 and dev2. The one for dev1
  // has id 1, so the refused sends above used up no id.
  EXPECT_EQ(Json::parse(all->body)["queued"], 2);
  EXPECT_EQ(Pending(token), Json::parse(R"([{"id":1,"type":"hints","data":"3"}])"));
}

TEST_F(Push, TheStreamDeliversWhatWaitedThenWhatComesWhileOpen) {
  std::string token = Register("dev1");
  std::string other = Register("dev2");
  SendCoins(token, 50);

  // A raw connection is used because the stream reply stays open, and the test has to read it
  // piece by piece.
  RawConnection stream(server_.Port());
  ASSERT_TRUE(stream.Send("GET /push/stream?token=" + token +
                          " HTTP/1.1\r\nHost: t\r\nAccept: text/event-stream\r\n\r\n"));
  std::string first = ReadUntil(stream, "\"data\":\"50\"", milliseconds(3000));
  EXPECT_NE(first.find("200 OK"), std::string::npos) << first;
  // Checks the exact event framing: an event line, then one data line with the message as JSON.
  EXPECT_NE(first.find("event: push\ndata: {\"id\":1,\"type\":\"coins\",\"data\":\"50\"}"),
            std::string::npos)
      << first;

  SendCoins(other, 1);  // not for this stream
  // The command writes to the data folder and not through a route, yet the open stream must
  // deliver the grant within three seconds.
  ASSERT_EQ(RunCommand({"push", "--to", token, "--hints", "4"}), 0);
  std::string live = ReadUntil(stream, "\"data\":\"4\"", milliseconds(3000));
  // Ids so far: 1 is the waiting 50 coins, 2 went to dev2, and 3 is this grant. Seeing id 2 here
  // would mean that another device's message leaked into the stream.
  EXPECT_NE(live.find("{\"id\":3,\"type\":\"hints\",\"data\":\"4\"}"), std::string::npos) << live;
  EXPECT_EQ(live.find("\"id\":2"), std::string::npos) << live;

  RawConnection refused(server_.Port());
  ASSERT_TRUE(refused.Send("GET /push/stream?token=wrong HTTP/1.1\r\nHost: t\r\n\r\n"));
  EXPECT_NE(refused.ReadSome(milliseconds(3000)).find("401"), std::string::npos);

  server_.Stop();
  // The token travelled in the URL of the stream request and the secret in a header; neither may
  // show up in a log line.
  for (const std::string& line : server_.LogLines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("secret-of-"), std::string::npos) << line;
  }
}

TEST_F(Push, TheOperatorCommand) {
  std::string a = Register("devA");
  Register("devB");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Exit code 0 means queued, 1 a valid command that could not be carried out, and 2 wrong
  // arguments. Exactly one target and one kind of grant are needed, and the amount must be a whole
  // positive number, so "5x" is refused as well.
  const Case cases[] = {
      {{"push", "--to", a, "--coins", "50"}, 0},
      {{"push", "--all", "--hints", "2"}, 0},
      {{"push", "--to", "unknown", "--coins", "50"}, 1},
      {{"push", "--to", a}, 2},
      {{"push", "--coins", "5"}, 2},
      {{"push", "--to", a, "--all", "--coins", "5"}, 2},
      {{"push", "--to", a, "--coins", "5", "--hints", "5"}, 2},
      {{"push", "--to", a, "--coins", "ten"}, 2},
      {{"push", "--to", a, "--coins", "0"}, 2},
      {{"push", "--to", a, "--coins", "5x"}, 2},
      {{"push", "--to", a, "--gems", "5"}, 2},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunCommand(c.args, &out), c.code) << c.args.back() << ": " << out;
  }
  // Only the first two cases leave a message, the coins to devA and then the hints to all; the
  // refused ones queued nothing for devA.
  EXPECT_EQ(Pending(a), Json::parse(R"([{"id":1,"type":"coins","data":"50"},
                                        {"id":2,"type":"hints","data":"2"}])"));

  std::ostringstream out, err;
  // Calls Run directly, since RunCommand would append the server's real data folder. A folder
  // without a database gives 1, not the 2 of wrong arguments.
  std::vector<std::string> missing = {"push",  "--data",  "/nonexistent/folder",
                                      "--all", "--coins", "1"};
  EXPECT_EQ(OperatorCommands::Run(
                missing, [](const std::string&) { return std::nullopt; }, out, err),
            1);
  EXPECT_NE(err.str().find("no database"), std::string::npos);
}

}  // namespace
}  // namespace marbleth
