// Ratings: one per device, identity required, checked stars and comment,
// and the ratings command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/OperatorCommands.h"
#include "server/ratings/RatingStore.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

TestClient::Headers Identity(const std::string& id, const std::string& secret = "") {
  return {{"Content-Type", "application/json"},
          {"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", secret.empty() ? "secret-of-device-" + id : secret}};
}

// Runs the ratings command on the data folder of the running server and returns its standard
// output. A failing exit code is reported together with the error text.
std::string RatingsOutput(TestServer& server) {
  std::ostringstream out, err;
  auto env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(OperatorCommands::Run({"ratings", "--data", (server.Root().Path() / "data").string()},
                                  env, out, err),
            0)
      << err.str();
  return out.str();
}

TEST(Ratings, ADeviceKeepsItsLatestRating) {
  TestServer server;
  TestClient client = server.Client();
  client.RegisterDevice("devA", "secret-of-device-devA");
  client.RegisterDevice("devB", "secret-of-device-devB");
  auto first = client.Request("POST", "/ratings", Identity("devA"), R"({"stars":2})");
  EXPECT_EQ(first->status, 200) << first->body;
  client.Request("POST", "/ratings", Identity("devB"), R"({"stars":4,"comment":"nice"})");
  auto again = client.Request("POST", "/ratings", Identity("devA"),
                              R"({"stars":5,"comment":"love it\nreally\tmuch"})");
  EXPECT_EQ(Json::parse(again->body), Json::parse(R"({"stars":5})"));

  std::vector<RatingStore::Rating> all = RatingStore(server.Db()).All();
  ASSERT_EQ(all.size(), 2u);
  std::string out = RatingsOutput(server);
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "ratings: 2, average 4.50, 5 stars: 1, 4 stars: 1, 3 stars: 0, 2 stars: 0, "
            "1 stars: 0");
  EXPECT_NE(out.find("\tdevA\t5\tlove it\\nreally\\tmuch\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\tdevB\t4\tnice\n"), std::string::npos) << out;
}

TEST(Ratings, RefusedRatingsStoreNothing) {
  TestServer server;
  TestClient client = server.Client();
  client.RegisterDevice("devA", "secret-of-device-devA");
  client.Request("POST", "/ratings", Identity("devA"), R"({"stars":3})");
  struct Case {
    TestClient::Headers headers;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {{{"Content-Type", "application/json"}}, R"({"stars":5})", 401},
      {Identity("devA", "not-the-device-secret"), R"({"stars":5})", 403},
      {Identity("devA"), R"({"stars":0})", 400},
      {Identity("devA"), R"({"stars":6})", 400},
      {Identity("devA"), R"({"stars":4.5})", 400},
      {Identity("devA"), R"({"stars":"5"})", 400},
      {Identity("devA"), R"({})", 400},
      {Identity("devA"), R"({"stars":5,"comment":7})", 400},
      {Identity("devA"), Json{{"stars", 5}, {"comment", std::string(1001, 'x')}}.dump(), 400},
      {Identity("devA"), R"({"stars":5,"device":"devB"})", 400},
      {Identity("devA"), "five", 400},
  };
  for (const Case& c : cases) {
    auto res = client.Request("POST", "/ratings", c.headers, c.body);
    EXPECT_EQ(res->status, c.status) << c.body.substr(0, 60) << " " << res->body;
  }
  std::vector<RatingStore::Rating> all = RatingStore(server.Db()).All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].stars, 3);

  auto longest = client.Request("POST", "/ratings", Identity("devA"),
                                Json{{"stars", 1}, {"comment", std::string(1000, 'x')}}.dump());
  EXPECT_EQ(longest->status, 200);
}

}  // namespace
}  // namespace marbleth
