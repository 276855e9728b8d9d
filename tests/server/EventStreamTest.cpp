// Server-sent event streams through a test-only stream route.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Routes.h"
#include "server/http/EventStream.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using std::chrono::milliseconds;

// Keeps every stream the test route opens, in the order opened and by the
// query value "n"; "?refuse" makes the route answer 403 instead.
class StreamHub {
 public:
  // The handler holds a pointer to this hub, so the hub must outlive the server; the tests declare
  // it before the server, which destroys it last.
  void AddRoute(Routes& routes) {
    routes.AddEventStream("/test/events",
                          [this](const HttpRequest& req, HttpResponse& res,
                                 const std::shared_ptr<EventStream>& stream) {
                            if (req.Query("refuse")) {
                              res.status = 403;
                              return;
                            }
                            res.SetHeader("X-Stream", "yes");
                            stream->Send("hello", "welcome");
                            // The route runs on a network thread while the test thread polls, so
                            // both containers change under the lock.
                            std::lock_guard<std::mutex> lock(mutex_);
                            streams_.push_back(stream);
                            // A request without n is filed under the empty name, and a later
                            // stream of the same name replaces the earlier one here but not in the
                            // list.
                            named_[req.Query("n").value_or("")] = stream;
                          },
                          {0, RunOn::NetworkThread});
  }

  // Waits until `count` streams have opened.
  bool WaitFor(std::size_t count) {
    for (int i = 0; i < 1000; ++i) {
      {
        // The lock ends with this inner block, before the sleep; held through it, it would keep
        // the handler from adding streams. 1000 rounds of 10 ms give about 10 s.
        std::lock_guard<std::mutex> lock(mutex_);
        if (streams_.size() >= count) return true;
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
  }

  // Throws std::out_of_range for an index not yet filled, so call WaitFor first.
  std::shared_ptr<EventStream> At(std::size_t i) {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.at(i);
  }

  std::shared_ptr<EventStream> Named(const std::string& n) {
    std::lock_guard<std::mutex> lock(mutex_);
    return named_.at(n);
  }

 private:
  std::mutex mutex_;
  // The shared pointers keep a stream object alive after its connection has ended, so a test can
  // still ask whether it is open.
  std::vector<std::shared_ptr<EventStream>> streams_;
  std::map<std::string, std::shared_ptr<EventStream>> named_;
};

const std::string kOpen = "GET /test/events HTTP/1.1\r\nHost: x\r\n\r\n";

// Reads until `text` has arrived or `limit` passes.
std::string ReadUntil(RawConnection& connection, const std::string& text,
                      milliseconds limit = milliseconds(5000)) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Searches the whole text gathered so far, as one read may end in the middle of the wanted text.
  // On a timeout the partial text is returned, so the caller has to check it.
  while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    got += connection.ReadSome(milliseconds(50));
  }
  return got;
}

bool WaitUntilClosed(const std::shared_ptr<EventStream>& stream) {
  for (int i = 0; i < 500 && stream->IsOpen(); ++i) std::this_thread::sleep_for(milliseconds(10));
  return !stream->IsOpen();
}

TEST(EventStreamFrame, EventNameAndEachDataLine) {
  EXPECT_EQ(EventStream::Frame("", "x"), "data: x\n\n");
  EXPECT_EQ(EventStream::Frame("score", "1\n2"), "event: score\ndata: 1\ndata: 2\n\n");
  // A line break in the name is dropped, since it would start a new field; \r\n in the data counts
  // as one break, or an empty data line would appear between c and d.
  EXPECT_EQ(EventStream::Frame("a\nb", "c\r\nd"), "event: ab\ndata: c\ndata: d\n\n");
  // A client discards an event that has no data line, so empty data still gets one.
  EXPECT_EQ(EventStream::Frame("e", ""), "event: e\ndata: \n\n");
}

TEST(EventStreamRoute, DeliversEventsSentFromAnyThreadInOrder) {
  StreamHub hub;
  TestServer server({}, [&hub](Routes& routes) { hub.AddRoute(routes); });
  RawConnection client(server.Port());
  client.Send(kOpen);
  ASSERT_TRUE(hub.WaitFor(1));
  std::string head = ReadUntil(client, "data: welcome\n\n");
  EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
  EXPECT_NE(head.find("Content-Type: text/event-stream"), std::string::npos);
  EXPECT_NE(head.find("X-Accel-Buffering: no"), std::string::npos);
  EXPECT_NE(head.find("X-Stream: yes"), std::string::npos);
  // The handler sends its first event before it returns, yet the response head must come first on
  // the wire.
  EXPECT_LT(head.find("\r\n\r\n"), head.find("event: hello\ndata: welcome\n\n"));

  auto stream = hub.At(0);
  std::thread sender([&stream] {
    for (int i = 0; i < 100; ++i) stream->Send("n", std::to_string(i));
  });
  sender.join();
  std::string events = ReadUntil(client, "data: 99\n\n");
  std::size_t last = 0;
  for (int i = 0; i < 100; ++i) {
    // The closing blank line makes the match exact: without it, data: 1 would also be found in
    // data: 10.
    std::size_t at = events.find("event: n\ndata: " + std::to_string(i) + "\n\n");
    ASSERT_NE(at, std::string::npos) << i;
    EXPECT_GE(at, last) << i;
    last = at;
  }
  stream->Close();
  EXPECT_FALSE(stream->IsOpen());
  EXPECT_TRUE(client.ClosedWithin(milliseconds(3000)));
  EXPECT_FALSE(stream->Send("late", "x"));
}

TEST(EventStreamRoute, QuietStreamGetsHeartbeats) {
  StreamHub hub;
  TestServer server([](ServerSettings& s) { s.heartbeat = milliseconds(50); },
                    [&hub](Routes& routes) { hub.AddRoute(routes); });
  RawConnection client(server.Port());
  client.Send(kOpen);
  // A line that begins with a colon is a comment in the event stream format, so clients see no
  // event for it.
  std::string got = ReadUntil(client, ": ping\n\n");
  EXPECT_NE(got.find(": ping\n\n"), std::string::npos) << got;
}

TEST(EventStreamRoute, ClientLeavingClosesTheStreamAndFreesItsPlace) {
  StreamHub hub;
  TestServer server({}, [&hub](Routes& routes) { hub.AddRoute(routes); });
  {
    RawConnection client(server.Port());
    client.Send(kOpen);
    ASSERT_TRUE(hub.WaitFor(1));
    ReadUntil(client, "welcome");
    EXPECT_TRUE(hub.At(0)->IsOpen());
    EXPECT_EQ(server.Server().OpenConnections(), 1);
  }
  EXPECT_TRUE(WaitUntilClosed(hub.At(0)));
  // The connection count may drop a moment after the stream closes, so it is polled, for up to
  // about 3 s.
  for (int i = 0; i < 300 && server.Server().OpenConnections() != 0; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_EQ(server.Server().OpenConnections(), 0);
}

TEST(EventStreamRoute, ReaderThatStopsReadingIsDropped) {
  StreamHub hub;
  TestServer server([](ServerSettings& s) { s.writeTimeout = milliseconds(200); },
                    [&hub](Routes& routes) { hub.AddRoute(routes); });
  RawConnection client(server.Port());  // never reads
  client.Send(kOpen);
  ASSERT_TRUE(hub.WaitFor(1));
  auto stream = hub.At(0);
  const std::string big(16 * 1024, 'z');
  bool dropped = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Keeps offering 16 KiB pieces until Send returns false; the 10 s deadline ends the loop if that
  // does not happen.
  while (!dropped && std::chrono::steady_clock::now() < deadline) {
    dropped = !stream->Send("fill", big);
    if (!dropped) std::this_thread::sleep_for(milliseconds(1));
  }
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(WaitUntilClosed(stream));
}

TEST(EventStreamRoute, HandlerMayRefuseWithAnOrdinaryReply) {
  StreamHub hub;
  TestServer server({}, [&hub](Routes& routes) { hub.AddRoute(routes); });
  auto res = server.Client().Get("/test/events?refuse=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_EQ(res->Header("Content-Type"), "application/json");
}

TEST(EventStreamRoute, HoldsManyStreamsAtOnce) {
  StreamHub hub;
  TestServer server({}, [&hub](Routes& routes) { hub.AddRoute(routes); });
  constexpr std::size_t kStreams = 300;
  std::vector<std::unique_ptr<RawConnection>> clients;
  for (std::size_t i = 0; i < kStreams; ++i) {
    clients.push_back(std::make_unique<RawConnection>(server.Port()));
    clients.back()->Send("GET /test/events?n=" + std::to_string(i) +
                         " HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  ASSERT_TRUE(hub.WaitFor(kStreams));
  // Streams are looked up by name because the order in which they opened need not be the order of
  // the clients; each client must get its own number.
  for (std::size_t i = 0; i < kStreams; ++i) {
    hub.Named(std::to_string(i))->Send("id", std::to_string(i));
  }
  for (std::size_t i = 0; i < kStreams; ++i) {
    std::string got = ReadUntil(*clients[i], "data: " + std::to_string(i) + "\n\n");
    EXPECT_NE(got.find("event: id\ndata: " + std::to_string(i) + "\n\n"), std::string::npos) << i;
  }
  // Ordinary requests are still answered meanwhile.
  auto res = server.Client().Get("/probe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "ok");
}

}  // namespace
}  // namespace marbleth
