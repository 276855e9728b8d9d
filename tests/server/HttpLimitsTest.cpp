// The network layer under clients that misbehave or crowd it: head and body
// limits, deadlines, pipelining, the connection cap and a taken port.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/Routes.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using std::chrono::milliseconds;

// extra must hold complete lines, each ending in \r\n, because the blank line that ends the head
// follows directly.
std::string Get(const std::string& path, const std::string& extra = {}) {
  return "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// ASSERT_TRUE ends just this helper on failure, and the calling test goes on; the macro also
// requires a function that returns void.
void ExpectStillServing(TestServer& server) {
  auto res = server.Client().Get("/probe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// Waits until the server counts `count` open connections (it notices a
// closed one a moment after the client closes it).
bool WaitForOpenConnections(TestServer& server, int count) {
  for (int i = 0; i < 500; ++i) {
    if (server.Server().OpenConnections() == count) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

TEST(HttpServerLimits, HeadPastTheLimitGets431AndTheConnectionEnds) {
  TestServer server;
  struct Case {
    const char* name;
    std::string request;
  };
  // Three ways past the limit on the head: a 17 KiB header, 200 lines of some 112 bytes each, over
  // 22000 together, and a 17 KiB address. The 15 KiB header further down passes, so the limit lies
  // between 15 and 17 KiB.
  const std::vector<Case> cases{
      {"one long header", Get("/probe", "X-Big: " + std::string(17 * 1024, 'a') + "\r\n")},
      {"many header lines",
       [] {
         std::string lines;
         for (int i = 0; i < 200; ++i)
           lines += "X-Line-" + std::to_string(i) + ": " + std::string(100, 'b') + "\r\n";
         return Get("/probe", lines);
       }()},
      {"long address", Get("/" + std::string(17 * 1024, 'p'))},
  };
  for (const auto& c : cases) {
    std::string answer = RawExchange(server.Port(), c.request);
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << c.name << "\n" << answer.substr(0, 200);
    EXPECT_NE(answer.find("request headers too large"), std::string::npos) << c.name;
  }
  // Just under the limit is fine.
  auto res = server.Client().Get("/probe", {{"X-Big", std::string(15 * 1024, 'a')}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(HttpServerLimits, EndlessHeaderLinesAreCutAtTheLimit) {
  TestServer server;
  RawConnection connection(server.Port());
  connection.Send("GET /probe HTTP/1.1\r\nHost: x\r\n");
  std::string line = "X-Filler: " + std::string(8 * 1024, 'f') + "\r\n";
  // The server refuses after about two lines; it must not read the rest.
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) refused = !connection.Send(line);
  std::string answer = connection.ReadUntilClosed(milliseconds(5000));
  // Closing a connection that still has unread input can reset it and lose the reply, so a failed
  // send is accepted in place of a readable 431.
  EXPECT_TRUE(refused || answer.rfind("HTTP/1.1 431", 0) == 0) << answer.substr(0, 200);
  ExpectStillServing(server);
}

TEST(HttpServerLimits, ContentLengthMustBeOnePlainNumber) {
  TestServer server([](ServerSettings&) {},
                    [](Routes& routes) {
                      routes.Add("POST", "/test/echo",
                                 [](const HttpRequest& req, HttpResponse& res) {
                                   res.SetContent(req.body, "text/plain");
                                 });
                    });
  // Each of these leaves the length of the body malformed or in doubt. Even repeated equal values
  // are refused, as 5, 5 in one line or as two lines, and so is a length beside chunked encoding.
  const std::vector<std::string> bad{
      "Content-Length: abc\r\n",
      "Content-Length: 5, 6\r\n",
      "Content-Length: 5, 5\r\n",
      "Content-Length: 5\r\nContent-Length: 5\r\n",
      "Content-Length: 5\r\nContent-Length: 6\r\n",
      "Content-Length: +5\r\n",
      "Content-Length: -5\r\n",
      "Content-Length: 0x5\r\n",
      "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n",
  };
  for (const auto& header : bad) {
    std::string answer = RawExchange(
        server.Port(), "POST /test/echo HTTP/1.1\r\nHost: x\r\n" + header + "\r\nhello");
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << header << "\n" << answer;
  }
  // The plain form shows that the route itself works, so the 400s come from the header and not
  // from the path or body.
  std::string good = RawExchange(server.Port(),
                                 "POST /test/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
                                 "Connection: close\r\n\r\nhello");
  EXPECT_EQ(good.rfind("HTTP/1.1 200", 0), 0u) << good;
  EXPECT_NE(good.find("\r\n\r\nhello"), std::string::npos);
}

TEST(HttpServerLimits, ExpectContinueIsAnsweredOnlyForABodyWithinTheCap) {
  // A cap of 10 bytes lets the 5-byte body in and refuses the one announced as 11.
  TestServer server([](ServerSettings& s) { s.maxBodyBytes = 10; },
                    [](Routes& routes) {
                      routes.Add("POST", "/test/echo",
                                 [](const HttpRequest& req, HttpResponse& res) {
                                   res.SetContent(req.body, "text/plain");
                                 });
                    });
  RawConnection accepted(server.Port());
  accepted.Send(
      "POST /test/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
  // The body is held back until here, and the exact comparison shows that nothing but the interim
  // reply arrives before it.
  std::string interim = accepted.ReadSome(milliseconds(3000));
  EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
  accepted.Send("hello");
  std::string answer = accepted.ReadSome(milliseconds(3000));
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_NE(answer.find("\r\n\r\nhello"), std::string::npos) << answer;

  // Too large: refused at once, no invitation to send it.
  std::string refused = RawExchange(
      server.Port(),
      "POST /test/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\nExpect: 100-continue\r\n\r\n");
  // The 413 has to be the very first text received, so a 100 Continue ahead of it would fail here.
  EXPECT_EQ(refused.rfind("HTTP/1.1 413", 0), 0u) << refused;
}

TEST(HttpServerLimits, ClientThatStopsMidHeadersIsCutAtTheDeadline) {
  TestServer server([](ServerSettings& s) { s.headerTimeout = milliseconds(300); });
  // Silent after part of the head.
  RawConnection silent(server.Port());
  silent.Send("GET /probe HTTP/1.1\r\nHost: x\r\n");
  // A line every 100 ms keeps the connection busy but does not move the
  // deadline.
  RawConnection trickle(server.Port());
  auto start = std::chrono::steady_clock::now();
  bool trickleCut = false;
  // If each line renewed the deadline, the 40 rounds of 100 ms would pass in about 4 s without a
  // cut; with a fixed 300 ms deadline the loop ends early, well under the 3 s allowed below.
  for (int i = 0; i < 40 && !trickleCut; ++i) {
    trickleCut = !trickle.Send("X-Line-" + std::to_string(i) + ": y\r\n") ||
                 trickle.ClosedWithin(milliseconds(100));
  }
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(trickleCut);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_TRUE(silent.ClosedWithin(milliseconds(3000)));
  // A connection that never sends a byte is cut the same way.
  RawConnection idle(server.Port());
  EXPECT_TRUE(idle.ClosedWithin(milliseconds(3000)));
  ExpectStillServing(server);
}

TEST(HttpServerLimits, AClientThatLeavesBeforeItsHeadIsCompleteGetsNoReplyOrLogLine) {
  TestServer server;
  { RawConnection silent(server.Port()); }
  {
    RawConnection partial(server.Port());
    partial.Send("GET /probe HTTP/1.1\r\nHo");
  }
  ExpectStillServing(server);
  // Every connection has ended, so the server has seen each leave.
  ASSERT_TRUE(WaitForOpenConnections(server, 0));
  server.Stop();
  auto lines = server.LogLines();
  // The one line belongs to the probe just made; the two clients that left add none.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("GET /probe 200 ", 0), 0u) << lines[0];
}

TEST(HttpServerLimits, BodyThatStopsComingIsCutAtTheReadDeadline) {
  TestServer server([](ServerSettings& s) { s.bodyTimeout = milliseconds(300); },
                    [](Routes& routes) {
                      routes.Add("POST", "/test/echo",
                                 [](const HttpRequest&, HttpResponse& res) { res.body = "x"; });
                    });
  RawConnection connection(server.Port());
  // Announces 100 bytes and sends 9, so the server is left waiting for the other 91.
  connection.Send("POST /test/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nonly this");
  // The stream closes the socket at the deadline: no reply can follow.
  EXPECT_TRUE(connection.ClosedWithin(milliseconds(3000)));
  ExpectStillServing(server);
}

TEST(HttpServerLimits, KeptAliveConnectionsEndAfterTheIdleTimeOrRequestCount) {
  TestServer server([](ServerSettings& s) {
    s.idleTimeout = milliseconds(300);
    s.maxRequestsPerConnection = 3;
  });
  RawConnection idle(server.Port());
  idle.Send(Get("/probe"));
  // Reads for 200 ms, less than the idle time of 300 ms, so the reply is seen before the
  // connection is due to close.
  std::string first = idle.ReadFor(milliseconds(200));
  EXPECT_EQ(first.rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(first.find("Connection: close"), std::string::npos);
  EXPECT_TRUE(idle.ClosedWithin(milliseconds(3000)));

  RawConnection busy(server.Port());
  // Four requests go out at once against a limit of three: the fourth gets no answer, and a single
  // reply announces the close.
  busy.Send(Get("/probe") + Get("/probe") + Get("/probe") + Get("/probe"));
  std::string answers = busy.ReadUntilClosed(milliseconds(3000));
  EXPECT_EQ(CountOf(answers, "HTTP/1.1 200"), 3) << answers;
  EXPECT_EQ(CountOf(answers, "Connection: close"), 1) << answers;
}

TEST(HttpServerLimits, PipelinedRequestsAreAllAnsweredInOrder) {
  TestServer server;
  server.Root().Write("web/page.html", "a page");
  std::string batch;
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    // Mixes replies made on the worker pool with others, so a quick one may be ready before a
    // slower one ahead of it; the replies must still leave in request order.
    switch (i % 4) {
      case 0:
        batch += Get("/probe");
        expected.push_back("HTTP/1.1 200");
        break;
      case 1:
        batch += Get("/missing-" + std::to_string(i));
        expected.push_back("HTTP/1.1 404");
        break;
      case 2:
        batch += Get("/page.html");  // answered on the worker pool
        expected.push_back("HTTP/1.1 200");
        break;
      default:
        batch += Get("/health");  // answered on the worker pool
        expected.push_back("HTTP/1.1 200");
        break;
    }
  }
  // Asks for the close in the last request, so that the exchange ends after the 51 replies.
  batch += Get("/probe", "Connection: close\r\n");
  expected.push_back("HTTP/1.1 200");
  std::string answers = RawExchange(server.Port(), batch);

  std::vector<std::string> statuses;
  for (std::size_t at = answers.find("HTTP/1.1 "); at != std::string::npos;
       at = answers.find("HTTP/1.1 ", at + 1)) {
    // Twelve characters cover HTTP/1.1, the space and the three digits of the status.
    statuses.push_back(answers.substr(at, 12));
  }
  EXPECT_EQ(statuses, expected);
  // The 404s name their own paths, in order.
  EXPECT_LT(answers.find("/missing-1\""), answers.find("/missing-5\""));
}

TEST(HttpServerLimits, ConnectionsPastTheCapAreRefusedAtOnce) {
  TestServer server([](ServerSettings& s) { s.maxConnections = 3; });
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server.Port()));
  // A connect can succeed before the server has accepted and counted it, so the test waits for all
  // three before it tries a fourth.
  ASSERT_TRUE(WaitForOpenConnections(server, 3));

  std::string refused = RawExchange(server.Port(), Get("/probe"));
  EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
  EXPECT_NE(refused.find("Retry-After"), std::string::npos);

  held.pop_back();
  ASSERT_TRUE(WaitForOpenConnections(server, 2));
  ExpectStillServing(server);
}

TEST(HttpServerLimits, ASlowHandlerDoesNotStallTheNetworkThreads) {
  // Declared before the server because the handler reads it by reference until it is set.
  std::atomic<bool> release{false};
  TestServer server(
      [](ServerSettings& s) {
        // With one thread of each kind, a slow handler that ran on the network thread would hold
        // up the requests after it.
        s.networkThreads = 1;
        s.workerThreads = 1;
      },
      [&release](Routes& routes) {
        routes.Add("GET", "/test/slow", [&release](const HttpRequest&, HttpResponse& res) {
          while (!release) std::this_thread::sleep_for(milliseconds(5));
          res.body = "slow";
        });
      });
  std::thread slow([&] { server.Client().Get("/test/slow"); });
  // While the one worker is busy, the one network thread still answers.
  for (int i = 0; i < 20; ++i) {
    // /health would not do here, as it is answered on the worker pool, whose one thread is taken.
    auto res = server.Client().Get("/get_time");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  // The handler loops until this is set, so the join would never return if it came first.
  release = true;
  slow.join();
}

TEST(HttpServerPort, ASecondServerOnATakenPortFailsToBind) {
  TestServer first;
  ServerContext context;
  context.settings.host = "127.0.0.1";
  context.settings.port = first.Port();
  HttpServer second(context, {});
  // A failed bind returns -1 and leaves the reason in BindError; the first server must go on
  // answering.
  EXPECT_EQ(second.Bind(), -1);
  EXPECT_NE(second.BindError().find("already in use"), std::string::npos) << second.BindError();
  ExpectStillServing(first);
}

}  // namespace
}  // namespace marbleth
