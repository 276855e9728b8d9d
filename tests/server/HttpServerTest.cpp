#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using nlohmann::json;

std::int64_t NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

json JsonBody(const httplib::Result& res) {
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  return json::parse(res->body);
}

void ExpectStillServing(TestServer& server) {
  auto res = server.Client().Get("/probe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// Sends raw bytes on a fresh connection and returns everything the server
// answers until it closes the connection (or 10 seconds pass).
std::string RawExchange(int port, const std::string& request) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return {};
  }
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  close(fd);
  return answer;
}

TEST(HttpServerStaticFiles, ServesEachTypeWithItsContentTypeAndCachePolicy) {
  TestServer server;
  struct Case {
    std::string file;
    std::string url;
    std::string contentType;
    std::string cacheControl;
  };
  const std::string longCache = "public, max-age=3600";
  const std::vector<Case> cases{
      {"index.html", "/", "text/html; charset=utf-8", "no-cache"},
      {"index.html", "/index.html", "text/html; charset=utf-8", "no-cache"},
      {"sw.js", "/sw.js", "text/javascript; charset=utf-8", "no-cache"},
      {"manifest.webmanifest", "/manifest.webmanifest", "application/manifest+json", "no-cache"},
      {"sub/index.html", "/sub/", "text/html; charset=utf-8", "no-cache"},
      {"game.js", "/game.js", "text/javascript; charset=utf-8", "no-cache"},
      {"module.mjs", "/module.mjs", "text/javascript; charset=utf-8", "no-cache"},
      {"style.css", "/style.css", "text/css; charset=utf-8", "no-cache"},
      {"game.wasm", "/game.wasm", "application/wasm", "no-cache"},
      {"data/levels.json", "/data/levels.json", "application/json", "no-cache"},
      {"img/1f600.png", "/img/1f600.png", "image/png", longCache},
      {"LOUD.PNG", "/LOUD.PNG", "image/png", longCache},
      {"logo.svg", "/logo.svg", "image/svg+xml", longCache},
      {"robots.txt", "/robots.txt", "text/plain; charset=utf-8", longCache},
      {"favicon.ico", "/favicon.ico", "image/x-icon", longCache},
      {"sfx/click.mp3", "/sfx/click.mp3", "audio/mpeg", longCache},
      {"sfx/music.ogg", "/sfx/music.ogg", "audio/ogg", longCache},
      {"sfx/star.wav", "/sfx/star.wav", "audio/wav", longCache},
      {"blob.bin", "/blob.bin", "application/octet-stream", longCache},
  };
  for (const auto& c : cases) {
    std::string content = "content of " + c.file + std::string("\0\x01\xff", 3);
    std::filesystem::create_directories((server.WebDir() / c.file).parent_path());
    std::ofstream(server.WebDir() / c.file, std::ios::binary) << content;

    auto res = server.Client().Get(c.url);
    ASSERT_TRUE(res) << c.url;
    EXPECT_EQ(res->status, 200) << c.url;
    EXPECT_EQ(res->body, content) << c.url;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType) << c.url;
    EXPECT_EQ(res->get_header_value("Cache-Control"), c.cacheControl) << c.url;
  }
}

TEST(HttpServerStaticFiles, UnchangedFileIsAnswered304UntilItChanges) {
  TestServer server;
  server.Root().Write("web/game.wasm", "first build");
  auto first = server.Client().Get("/game.wasm");
  ASSERT_TRUE(first);
  const std::string tag = first->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());

  auto again = server.Client().Get("/game.wasm", {{"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());

  server.Root().Write("web/game.wasm", "second, longer build");
  auto changed = server.Client().Get("/game.wasm", {{"If-None-Match", tag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "second, longer build");
}

TEST(HttpServerStaticFiles, NeverServesAFileOutsideTheWebFolder) {
  TestServer server;
  server.Root().Write("web/sub/page.html", "inside");
  const std::vector<std::string> attacks{
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/..%2fsecret.txt",
      "/sub/../../secret.txt",
      "/sub/%2e%2e/%2e%2e/secret.txt",
      "/%2e%2e%5csecret.txt",
      "/..\\secret.txt",
      "//../secret.txt",
  };
  for (const auto& path : attacks) {
    auto res = server.Client().Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("top secret"), std::string::npos) << path;
  }
  auto raw = RawExchange(server.Port(),
                         "GET /../secret.txt HTTP/1.1\r\nHost: x\r\n"
                         "Connection: close\r\n\r\n");
  EXPECT_NE(raw.find("404"), std::string::npos);
  EXPECT_EQ(raw.find("top secret"), std::string::npos);

  auto inside = server.Client().Get("/sub/page.html");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->body, "inside");
}

TEST(HttpServerStaticFiles, MissingFilesAndBareFoldersAreNotFound) {
  TestServer server;
  server.Root().Write("web/sub/page.html", "x");
  for (const std::string path : {"/missing.js", "/sub", "/sub/", "/"}) {
    auto res = server.Client().Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
}

TEST(HttpServerCoreRoutes, GetTimeAnswersTheCurrentUnixSecondsAsPlainText) {
  TestServer server;
  std::int64_t before = NowUnix();
  auto res = server.Client().Get("/get_time");
  std::int64_t after = NowUnix();
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  ASSERT_FALSE(res->body.empty());
  EXPECT_EQ(res->body.find_first_not_of("0123456789"), std::string::npos) << res->body;
  std::int64_t seconds = std::stoll(res->body);
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  // Clients read the value as a signed 32-bit number.
  EXPECT_LE(seconds, std::int64_t{2147483647});
}

TEST(HttpServerCoreRoutes, ProbeAnswersOkUncached) {
  TestServer server;
  auto res = server.Client().Get("/probe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "ok");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
}

TEST(HttpServerCoreRoutes, CountryTakesAValidProxyHeaderElseWW) {
  TestServer server;
  struct Case {
    httplib::Headers headers;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{}, "WW"},
      {{{"CF-IPCountry", "FR"}}, "FR"},
      {{{"cf-ipcountry", "IL"}}, "IL"},
      {{{"X-Country-Code", "DE"}}, "DE"},
      {{{"CF-IPCountry", "GB"}, {"X-Country-Code", "DE"}}, "GB"},
      {{{"CF-IPCountry", "XX"}, {"X-Country-Code", "DE"}}, "DE"},
      {{{"CF-IPCountry", "fr"}}, "WW"},
      {{{"CF-IPCountry", "FRA"}}, "WW"},
      {{{"CF-IPCountry", "T1"}}, "WW"},
      {{{"CF-IPCountry", ""}}, "WW"},
      {{{"X-Country-Code", "<b"}}, "WW"},
  };
  for (const auto& c : cases) {
    auto res = server.Client().Get("/country", c.headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, c.expected);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  }
}

TEST(HttpServerCoreRoutes, TermsAndPrivacyAreHtmlPages) {
  TestServer server;
  auto terms = server.Client().Get("/terms");
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->status, 200);
  EXPECT_EQ(terms->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(terms->body.find("<title>Terms of use - Marbleth</title>"), std::string::npos);

  auto privacy = server.Client().Get("/privacy");
  ASSERT_TRUE(privacy);
  EXPECT_EQ(privacy->status, 200);
  for (const std::string topic :
       {"<title>Privacy policy - Marbleth</title>", "Local save files", "Leaderboard name",
        "Country", "Anonymous device id", "Analytics events"}) {
    EXPECT_NE(privacy->body.find(topic), std::string::npos) << topic;
  }
}

TEST(HttpServerCoreRoutes, HealthReportsStatusVersionUptimeAndStorage) {
  TestServer server;
  auto res = server.Client().Get("/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  json health = JsonBody(res);
  EXPECT_EQ(health["status"], "ok");
  EXPECT_TRUE(health["version"].is_string());
  EXPECT_FALSE(health["version"].get<std::string>().empty());
  ASSERT_TRUE(health["uptimeSeconds"].is_number_integer());
  EXPECT_GE(health["uptimeSeconds"].get<long long>(), 0);
  EXPECT_EQ(health["storage"], "sqlite");
}

TEST(HttpServerErrors, UnknownRouteAnswers404JsonWithTheEscapedPath) {
  TestServer server;
  struct Case {
    std::string url;
    std::string decodedPath;
  };
  const std::vector<Case> cases{
      {"/no/such/route", "/no/such/route"},
      {"/a%22b%5Cc", "/a\"b\\c"},
      {"/%3Cscript%3E", "/<script>"},
  };
  for (const auto& c : cases) {
    auto res = server.Client().Get(c.url);
    ASSERT_TRUE(res) << c.url;
    EXPECT_EQ(res->status, 404);
    json body = JsonBody(res);
    EXPECT_EQ(body["error"], "not found");
    EXPECT_EQ(body["path"], c.decodedPath);
  }
  // A path that is not UTF-8 still gets a valid JSON body.
  auto res = server.Client().Get("/%FF%FE");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  EXPECT_NO_THROW(json::parse(res->body));
  ExpectStillServing(server);
}

TEST(HttpServerErrors, KnownPathWithAnotherMethodAnswers405) {
  TestServer server;
  server.Root().Write("web/index.html", "<html></html>");
  auto client = server.Client();
  std::vector<std::pair<std::string, httplib::Result>> calls;
  calls.emplace_back("/get_time", client.Post("/get_time", "x", "text/plain"));
  calls.emplace_back("/health", client.Delete("/health"));
  calls.emplace_back("/terms", client.Put("/terms", "x", "text/plain"));
  calls.emplace_back("/", client.Post("/", "[]", "application/json"));
  for (auto& [path, res] : calls) {
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 405) << path;
    EXPECT_EQ(res->get_header_value("Allow"), "GET, HEAD") << path;
    json body = JsonBody(res);
    EXPECT_EQ(body["error"], "method not allowed");
    EXPECT_EQ(body["path"], path);
  }
  auto unknown = client.Post("/nowhere", "x", "text/plain");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

TEST(HttpServerErrors, BodyOverTheCapAnswers413AndTheServerGoesOn) {
  TestServer server([](ServerSettings& s) { s.maxBodyBytes = 1024; });
  server.Root().Write("web/index.html", "<html></html>");
  auto client = server.Client();

  auto over = client.Post("/", std::string(1025, 'a'), "application/json");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 413);
  json body = JsonBody(over);
  EXPECT_EQ(body["error"], "request body too large");
  EXPECT_EQ(body["maxBytes"], 1024);

  // At the cap the body is read and routing decides (no POST / route yet).
  auto atCap = client.Post("/", std::string(1024, 'a'), "application/json");
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->status, 405);

  // A chunked upload has no length up front; to a path without a POST route
  // it is refused before any of it is read.
  std::string big(64 * 1024, 'b');
  auto chunked = client.Post(
      "/get_time",
      [&big](size_t offset, httplib::DataSink& sink) {
        if (offset < 20 * big.size()) {
          sink.write(big.data(), big.size());
        } else {
          sink.done();
        }
        return true;
      },
      "application/octet-stream");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 405);

  ExpectStillServing(server);
}

TEST(HttpServerErrors, BodyWithoutAStatedLengthIsRefusedAtOnce) {
  TestServer server;
  // "Connection: close" only spares the wait for httplib's keep-alive
  // time-out after the answer; a server that read the body would still hang
  // until its read time-out and then answer something else.
  std::string request =
      "POST /get_time HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" + std::string(4096, 'z');
  std::string answer = RawExchange(server.Port(), request);
  EXPECT_EQ(answer.rfind("HTTP/1.1 411", 0), 0u) << answer;
  ExpectStillServing(server);
}

TEST(HttpServerLog, OneLinePerRequestWithoutQueryHeadersOrTokens) {
  TestServer server([](ServerSettings& s) { s.adminToken = "admin-token-value"; });
  server.Root().Write("web/index.html", "<html></html>");
  {
    // One connection, so the server logs the requests in the order sent
    // (on separate connections two workers may log out of order).
    auto client = server.Client();
    client.set_keep_alive(true);
    client.Get("/get_time?key=query-secret", {{"Authorization", "Bearer header-secret"}});
    client.Get("/missing%0Aforged 200 0ms");
    client.Post("/", "body-secret", "application/json");
  }
  server.Stop();
  auto lines = server.LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("GET /get_time 200 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("GET /missing\\x0aforged\\x20200\\x200ms 404 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("POST / 405 ", 0), 0u) << lines[2];
  for (const auto& line : lines) {
    EXPECT_EQ(line.back(), 's') << line;  // ends in "<n>ms"
    for (const std::string secret :
         {"query-secret", "header-secret", "body-secret", "admin-token-value"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace marbleth
