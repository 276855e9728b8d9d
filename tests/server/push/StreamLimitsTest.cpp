// Event streams cannot take the server's connections: one device holds a
// few (a further one closes its oldest), all streams together leave room
// for ordinary requests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using std::chrono::milliseconds;

std::string RegisterPush(TestServer& server, const std::string& device) {
  server.Client().RegisterDevice(device, "stream-test-secret-of-" + device);
  auto res =
      server.Client().Request("POST", "/push/register",
                              {{"X-Marbleth-Device-Id", device},
                               {"X-Marbleth-Device-Secret", "stream-test-secret-of-" + device}},
                              "");
  EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
  return nlohmann::json::parse(res->body).at("token").get<std::string>();
}

// Opens a stream and returns what the server answered first (its head, or
// a refusal).
std::unique_ptr<RawConnection> OpenStream(TestServer& server, const std::string& token,
                                          std::string& head) {
  auto conn = std::make_unique<RawConnection>(server.Port());
  conn->Send("GET /push/stream?token=" + token + " HTTP/1.1\r\nHost: t\r\n\r\n");
  head = conn->ReadSome(milliseconds(3000));
  return conn;
}

bool Answers(TestServer& server) {
  auto res = server.Client().Get("/get_time");
  return res && res->status == 200;
}

TEST(StreamLimits, AThirdStreamOfOneDeviceClosesItsOldest) {
  TestServer server;
  const std::string token = RegisterPush(server, "stream-device-1");
  const std::string otherToken = RegisterPush(server, "stream-device-2");
  std::vector<std::unique_ptr<RawConnection>> streams;
  for (int i = 0; i < 3; ++i) {
    std::string head;
    streams.push_back(OpenStream(server, token, head));
    ASSERT_NE(head.find("200 OK"), std::string::npos) << "stream " << i << ": " << head;
  }
  std::string head;
  auto other = OpenStream(server, otherToken, head);
  ASSERT_NE(head.find("200 OK"), std::string::npos) << head;

  EXPECT_TRUE(streams[0]->ClosedWithin(milliseconds(3000))) << "the oldest makes room";
  EXPECT_FALSE(streams[1]->ClosedWithin(milliseconds(200)));
  EXPECT_FALSE(streams[2]->ClosedWithin(milliseconds(200)));
  EXPECT_FALSE(other->ClosedWithin(milliseconds(200))) << "another device keeps its stream";
}

TEST(StreamLimits, StreamsLeaveAQuarterOfTheConnectionsToOrdinaryRequests) {
  TestServer server([](ServerSettings& s) {
    s.maxConnections = 8;  // at most 6 streams
    s.streamsPerDevice = 100;
  });
  const std::string token = RegisterPush(server, "stream-device-1");
  std::vector<std::unique_ptr<RawConnection>> streams;
  for (int i = 0; i < 6; ++i) {
    std::string head;
    streams.push_back(OpenStream(server, token, head));
    ASSERT_NE(head.find("200 OK"), std::string::npos) << "stream " << i << ": " << head;
  }
  std::string refused;
  auto seventh = OpenStream(server, token, refused);
  EXPECT_NE(refused.find("503"), std::string::npos) << refused;
  EXPECT_NE(refused.find("Retry-After: 5"), std::string::npos) << refused;
  EXPECT_TRUE(Answers(server)) << "a fresh connection still finds room";

  // A stream that ends gives its place back.
  streams.front().reset();
  std::string head;
  for (int tries = 0; tries < 50 && head.find("200 OK") == std::string::npos; ++tries) {
    OpenStream(server, token, head);
  }
  EXPECT_NE(head.find("200 OK"), std::string::npos) << head;
}

}  // namespace
}  // namespace marbleth
