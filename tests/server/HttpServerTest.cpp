#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/Routes.h"
#include "server/StaticFiles.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using nlohmann::json;

// Cuts the clock down to whole seconds, so the result can be compared directly with the integer
// that /get_time answers.
std::int64_t NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Dereferences the response unchecked, so callers must ASSERT_TRUE it first. A wrong content type
// is recorded but parsing goes on; a body that is not JSON makes json::parse throw, which ends the
// calling test as failed.
json JsonBody(const std::optional<TestResponse>& res) {
  EXPECT_EQ(res->Header("Content-Type"), "application/json");
  return json::parse(res->body);
}

// Asks through a new client, so it tests the server and not the connection an earlier request may
// have lost. The ASSERT leaves only this helper: the calling test is marked failed but runs on.
void ExpectStillServing(TestServer& server) {
  auto res = server.Client().Get("/probe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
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
  const std::string immutable = "public, max-age=31536000, immutable";
  // The last four rows pin down which names count as immutable. The part before the extension has
  // 8 hex digits in 0123abcd and 16 in the logo's name, and both get the year-long policy. 0123abc
  // has only 7, and release1 has 8 characters but not all are hex, so these two fall back to the
  // ordinary policy of a .js file. LOUD.PNG shows that the extension is matched without regard to
  // case, and blob.bin shows the type given to an unknown one.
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
      {"game.0123abcd.wasm", "/game.0123abcd.wasm", "application/wasm", immutable},
      {"img/logo.ffffffffffffffff.png", "/img/logo.ffffffffffffffff.png", "image/png", immutable},
      {"game.0123abc.js", "/game.0123abc.js", "text/javascript; charset=utf-8", "no-cache"},
      {"game.release1.js", "/game.release1.js", "text/javascript; charset=utf-8", "no-cache"},
  };
  for (const auto& c : cases) {
    // The explicit length 3 is needed: built from the bare literal, the string would end at its
    // leading zero byte and add nothing. With it, the body comparison also proves that zero and
    // non-ASCII bytes arrive unchanged.
    std::string content = "content of " + c.file + std::string("\0\x01\xff", 3);
    std::filesystem::create_directories((server.WebDir() / c.file).parent_path());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the request below reads it.
    std::ofstream(server.WebDir() / c.file, std::ios::binary) << content;

    auto res = server.Client().Get(c.url);
    ASSERT_TRUE(res) << c.url;
    EXPECT_EQ(res->status, 200) << c.url;
    EXPECT_EQ(res->body, content) << c.url;
    EXPECT_EQ(res->Header("Content-Type"), c.contentType) << c.url;
    EXPECT_EQ(res->Header("Cache-Control"), c.cacheControl) << c.url;
  }
}

TEST(HttpServerStaticFiles, UnchangedFileIsAnswered304UntilItChanges) {
  TestServer server;
  server.Root().Write("web/game.wasm", "first build");
  auto first = server.Client().Get("/game.wasm");
  ASSERT_TRUE(first);
  const std::string tag = first->Header("ETag");
  // Without a tag the conditional requests below would carry an empty value and prove nothing, so
  // the test stops here.
  ASSERT_FALSE(tag.empty());

  auto again = server.Client().Get("/game.wasm", {{"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());

  // The new text also has another length, 20 bytes against 11, so a validator made from size and
  // modification time changes even if both writes get the same timestamp.
  server.Root().Write("web/game.wasm", "second, longer build");
  auto changed = server.Client().Get("/game.wasm", {{"If-None-Match", tag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "second, longer build");
}

TEST(HttpServerStaticFiles, NeverServesAFileOutsideTheWebFolder) {
  TestServer server;
  server.Root().Write("web/sub/page.html", "inside");
  // Each path climbs one level above the web folder in another spelling: plain dots, dots as %2e,
  // a slash as %2f, a backslash plain or as %5c, and a doubled leading slash. The /sub/ rows go
  // down one level and up two, so merely counting a leading ".." would not catch them.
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
  // Sent as raw bytes, so the dots reach the server exactly as written even if a client were to
  // tidy up the path first.
  auto raw = RawExchange(server.Port(),
                         "GET /../secret.txt HTTP/1.1\r\nHost: x\r\n"
                         "Connection: close\r\n\r\n");
  EXPECT_NE(raw.find("404"), std::string::npos);
  EXPECT_EQ(raw.find("top secret"), std::string::npos);

  // The counter-check: an ordinary nested file is still served, so the 404s above do not come from
  // a server that refuses everything.
  auto inside = server.Client().Get("/sub/page.html");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->body, "inside");
}

TEST(HttpServerStaticFiles, SymbolicLinksInsideTheWebFolderAreNotFollowed) {
  TestServer server;
  server.Root().Write("web/real.txt", "real");
  namespace fs = std::filesystem;
  fs::create_symlink(server.Root().Path() / "secret.txt", server.WebDir() / "outside.txt");
  // With this link, /up/secret.txt ends in an ordinary file and the link sits in the middle of the
  // path. A check of the last component alone would let it through.
  fs::create_directory_symlink(server.Root().Path(), server.WebDir() / "up");
  // The target lies inside the web folder and still a 404 is expected: what counts is that the
  // entry is a link, not where it points.
  fs::create_symlink(server.WebDir() / "real.txt", server.WebDir() / "alias.txt");
  fs::create_symlink(server.Root().Path() / "secret.txt", server.WebDir() / "real.txt.gz");
  for (const std::string path : {"/outside.txt", "/up/secret.txt", "/alias.txt"}) {
    auto res = server.Client().Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("top secret"), std::string::npos) << path;
  }
  // A linked compressed copy is ignored too.
  auto real = server.Client().Get("/real.txt", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(real);
  // If the linked .gz were followed, this request would get the content of secret.txt marked as
  // gzip. The plain file has to come back instead, with no encoding named.
  EXPECT_EQ(real->body, "real");
  EXPECT_FALSE(real->HasHeader("Content-Encoding"));
}

// The ban on links applies to entries below the web folder, not to the folder itself, so a
// deployment may switch releases by pointing a link at another directory.
TEST(HttpServerStaticFiles, WebFolderThatIsItselfALinkStillServes) {
  TestServer server;
  server.Root().Write("release/index.html", "release page");
  namespace fs = std::filesystem;
  // The real folder has to go first, because a link cannot be created under a name that is already
  // taken.
  fs::remove_all(server.WebDir());
  fs::create_directory_symlink(server.Root().Path() / "release", server.WebDir());
  // The server was built before the swap; a new one sees the link.
  TestServer second([&](ServerSettings& s) { s.webDir = server.WebDir().string(); });
  auto res = second.Client().Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "release page");
}

TEST(HttpServerStaticFiles, PreCompressedCopiesFollowAcceptEncoding) {
  TestServer server;
  // The plain file is written before its copies. A copy older than its file is not sent, so
  // writing the plain one last could turn the compressed rows into plain answers.
  server.Root().Write("web/game.js", "plain");
  server.Root().Write("web/game.js.br", "brotli");
  server.Root().Write("web/game.js.gz", "gzip");
  server.Root().Write("web/only.css", "plain css");
  server.Root().Write("web/only.css.gz", "gzip css");
  struct Case {
    std::string path;
    std::string acceptEncoding;
    std::string body;
    std::string encoding;
  };
  // Brotli wins over gzip whatever the order in the header: "gzip, deflate, br" gives br. A q=0
  // rules an encoding out, so "br;q=0, gzip;q=0.5" gives gzip. Names match in any case, and "*"
  // accepts the preferred copy. When the only accepted encoding has no copy on disk, as for
  // only.css with "br", the plain file is sent without a Content-Encoding.
  const std::vector<Case> cases{
      {"/game.js", "", "plain", ""},
      {"/game.js", "gzip", "gzip", "gzip"},
      {"/game.js", "br", "brotli", "br"},
      {"/game.js", "gzip, deflate, br", "brotli", "br"},
      {"/game.js", "br;q=0, gzip;q=0.5", "gzip", "gzip"},
      {"/game.js", "BR", "brotli", "br"},
      {"/game.js", "*", "brotli", "br"},
      {"/game.js", "identity", "plain", ""},
      {"/only.css", "br, gzip", "gzip css", "gzip"},
      {"/only.css", "br", "plain css", ""},
  };
  for (const auto& c : cases) {
    TestClient::Headers headers;
    // An empty entry stands for a request without the header, not for a header with an empty
    // value.
    if (!c.acceptEncoding.empty()) headers.emplace_back("Accept-Encoding", c.acceptEncoding);
    auto res = server.Client().Get(c.path, headers);
    ASSERT_TRUE(res) << c.path << " " << c.acceptEncoding;
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, c.body) << c.path << " " << c.acceptEncoding;
    EXPECT_EQ(res->Header("Content-Encoding"), c.encoding) << c.path << " " << c.acceptEncoding;
    // Expected on the plain answers too: a cache that stored one of them must know that another
    // Accept-Encoding can get different bytes for the same URL.
    EXPECT_EQ(res->Header("Vary"), "Accept-Encoding") << c.path;
    // The type follows the requested path, so a brotli copy of game.js is still announced as
    // JavaScript and not by its .br ending.
    EXPECT_EQ(res->Header("Content-Type"), StaticFiles::ContentTypeFor(c.path));
  }
  // Each encoding has its own validator.
  auto plain = server.Client().Get("/game.js");
  auto brotli = server.Client().Get("/game.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(plain && brotli);
  // With a shared tag, a client holding the brotli bytes could get a 304 for the plain version and
  // keep the wrong ones.
  EXPECT_NE(plain->Header("ETag"), brotli->Header("ETag"));
  auto revalidated = server.Client().Get(
      "/game.js", {{"Accept-Encoding", "br"}, {"If-None-Match", brotli->Header("ETag")}});
  ASSERT_TRUE(revalidated);
  EXPECT_EQ(revalidated->status, 304);
  // A file without copies does not vary.
  server.Root().Write("web/lone.js", "x");
  auto lone = server.Client().Get("/lone.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(lone);
  EXPECT_FALSE(lone->HasHeader("Vary"));
}

TEST(HttpServerStaticFiles, ACompressedCopyOlderThanItsFileIsNotSent) {
  TestServer server;
  server.Root().Write("web/sw.js", "old worker");
  server.Root().Write("web/sw.js.br", "old brotli");
  std::filesystem::path plain = server.Root().Write("web/sw.js", "new worker");
  // The writes above may all land on the same timestamp, and then the copy would not count as
  // older. Moving the plain file five seconds ahead makes the order certain.
  std::filesystem::last_write_time(
      plain, std::filesystem::last_write_time(plain) + std::chrono::seconds(5));
  auto res = server.Client().Get("/sw.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "new worker");
  EXPECT_EQ(res->Header("Content-Encoding"), "");
}

TEST(HttpServerStaticFiles, HeadAnswersTheLengthWithoutTheBody) {
  TestServer server;
  server.Root().Write("web/game.wasm", std::string(5000, 'w'));
  auto res = server.Client().Head("/game.wasm");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->Header("Content-Length"), "5000");
  EXPECT_TRUE(res->body.empty());
  // The connection is still in step for the next request.
  auto client = server.Client();
  // HEAD and GET go through the same client on purpose. If the server sent the 5000 bytes after
  // the HEAD answer, they would be read as the start of the reply to /probe.
  ASSERT_TRUE(client.Head("/game.wasm"));
  auto next = client.Get("/probe");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->body, "ok");
}

TEST(HttpServerStaticFiles, MissingFilesAndBareFoldersAreNotFound) {
  TestServer server;
  server.Root().Write("web/sub/page.html", "x");
  for (const std::string path : {"/missing.js", "/sub", "/sub/"}) {
    auto res = server.Client().Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
  // Without a page, "/" still takes the leaderboard's POST.
  auto root = server.Client().Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 405);
  EXPECT_EQ(root->Header("Allow"), "POST");
}

TEST(HttpServerCoreRoutes, GetTimeAnswersTheCurrentUnixSecondsAsPlainText) {
  TestServer server;
  // The clock is read on both sides of the request, so the answer must lie between the two values.
  // No tolerance is needed, even when a second ticks over in between.
  std::int64_t before = NowUnix();
  auto res = server.Client().Get("/get_time");
  std::int64_t after = NowUnix();
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->Header("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(res->Header("Cache-Control"), "no-store");
  ASSERT_FALSE(res->body.empty());
  // std::stoll alone would accept leading blanks, a sign and trailing text, reading "12abc" as 12.
  // This check is what demands a body of digits only, and the one before it rules out an empty
  // body, which would pass here.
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
  EXPECT_EQ(res->Header("Cache-Control"), "no-store");
}

TEST(HttpServerCoreRoutes, CountryTakesAValidHeaderOfATrustedProxyElseWW) {
  TestServer server([](ServerSettings& s) { s.trustedProxies = {"127.0.0.1"}; });
  struct Case {
    TestClient::Headers headers;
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
    EXPECT_EQ(res->Header("Content-Type"), "text/plain; charset=utf-8");
  }
}

TEST(HttpServerCoreRoutes, CountryHeadersOfAPeerThatIsNoTrustedProxyAreIgnored) {
  TestServer direct;
  TestServer otherProxy([](ServerSettings& s) { s.trustedProxies = {"10.0.0.0/8", "::2"}; });
  for (TestServer* server : {&direct, &otherProxy}) {
    for (const TestClient::Headers& headers : std::vector<TestClient::Headers>{
             {{"CF-IPCountry", "ZZ"}},
             {{"X-Country-Code", "FR"}},
             {{"CF-IPCountry", "GB"}, {"X-Forwarded-For", "10.1.2.3"}},
         }) {
      auto res = server->Client().Get("/country", headers);
      ASSERT_TRUE(res);
      EXPECT_EQ(res->body, "WW") << headers.front().first << ": " << headers.front().second;
    }
  }
}

TEST(HttpServerCoreRoutes, CountryFromAFixedSettingOrAConfiguredHeader) {
  // A fixed country beats the headers: the request says FR, which would be valid by itself, and IL
  // comes back.
  TestServer fixed([](ServerSettings& s) { s.country = "IL"; });
  auto res = fixed.Client().Get("/country", {{"CF-IPCountry", "FR"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "IL");

  TestServer proxied([](ServerSettings& s) { s.countryHeader = "X-Geo"; });
  struct Case {
    TestClient::Headers headers;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{{"X-Geo", "DE"}}, "DE"},
      {{{"x-geo", "PT"}}, "PT"},
      {{{"X-Geo", "de"}}, "WW"},
      // Only the configured header counts once one is set.
      {{{"CF-IPCountry", "FR"}}, "WW"},
      {{}, "WW"},
  };
  for (const auto& c : cases) {
    auto answer = proxied.Client().Get("/country", c.headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, c.expected);
  }
}

TEST(HttpServerCoreRoutes, TermsAndPrivacyAreHtmlPages) {
  TestServer server;
  auto terms = server.Client().Get("/terms");
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->status, 200);
  EXPECT_EQ(terms->Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(terms->body.find("<title>Terms of use - Marbleth</title>"), std::string::npos);

  auto privacy = server.Client().Get("/privacy");
  ASSERT_TRUE(privacy);
  EXPECT_EQ(privacy->status, 200);
  // The phrases are searched for exactly, capitals included, so rewording a heading of the privacy
  // page means changing this list too.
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
  // Not const on purpose: operator[] on a non-const object gives null for a missing key, so an
  // absent field fails its own check below. On a const object that lookup would be undefined.
  json health = JsonBody(res);
  EXPECT_EQ(health["status"], "ok");
  EXPECT_TRUE(health["version"].is_string());
  EXPECT_FALSE(health["version"].get<std::string>().empty());
  // Has to be an ASSERT, because get<long long>() throws on a value that is not a number. Zero is
  // allowed afterwards, since the server may have been up for less than a second.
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
  // The path is percent-decoded before it is reported: %22 becomes a quote and %5C a backslash.
  // Both must be escaped inside a JSON string, so the parsed value only matches if the server did
  // that.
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
  // The bytes FF and FE never occur in UTF-8, and json::parse throws on them inside a string, so
  // the server cannot simply copy this path into its answer.
  EXPECT_NO_THROW(json::parse(res->body));
  ExpectStillServing(server);
}

TEST(HttpServerErrors, KnownPathWithAnotherMethodAnswers405) {
  TestServer server;
  server.Root().Write("web/index.html", "<html></html>");
  auto client = server.Client();
  std::vector<std::pair<std::string, std::optional<TestResponse>>> calls;
  calls.emplace_back("/get_time", client.Post("/get_time", "x", "text/plain"));
  calls.emplace_back("/health", client.Request("DELETE", "/health", {}, {}));
  calls.emplace_back("/terms", client.Request("PUT", "/terms", {}, "x"));
  // "/" is the page and the leaderboard batch.
  calls.emplace_back("/", client.Request("DELETE", "/", {}, {}));
  for (auto& [path, res] : calls) {
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 405) << path;
    EXPECT_EQ(res->Header("Allow"), path == "/" ? "POST, GET, HEAD" : "GET, HEAD") << path;
    json body = JsonBody(res);
    EXPECT_EQ(body["error"], "method not allowed");
    EXPECT_EQ(body["path"], path);
  }
  auto unknown = client.Post("/nowhere", "x", "text/plain");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

// A test-only POST route that answers the size of the body it got, with
// the server's default cap, and one with a cap of its own.
void AddEchoRoutes(Routes& routes) {
  auto echo = [](const HttpRequest& req, HttpResponse& res) {
    res.SetContent(std::to_string(req.body.size()), "text/plain");
  };
  routes.Add("POST", "/test/echo", echo);
  // The 100 replaces the server-wide cap for this route: with maxBodyBytes at 1024, a body of 101
  // bytes is still refused here.
  routes.Add("POST", "/test/small", echo, {100, RunOn::NetworkThread});
}

TEST(HttpServerErrors, BodyOverTheCapAnswers413AndTheServerGoesOn) {
  TestServer server([](ServerSettings& s) { s.maxBodyBytes = 1024; }, AddEchoRoutes);
  struct Case {
    std::string path;
    std::size_t size;
    int status;
    std::size_t maxBytes;
  };
  // The caps are inclusive: 1024 bytes pass and 1025 do not, and likewise 100 and 101 on the route
  // with its own cap. maxBytes is the limit the error must name, so it shows which cap was
  // applied; it is not read for rows that expect 200.
  const std::vector<Case> cases{
      {"/test/echo", 1024, 200, 0}, {"/test/echo", 1025, 413, 1024}, {"/test/echo", 0, 200, 0},
      {"/test/small", 100, 200, 0}, {"/test/small", 101, 413, 100},
  };
  for (const auto& c : cases) {
    auto res = server.Client().Post(c.path, std::string(c.size, 'a'), "application/json");
    ASSERT_TRUE(res) << c.path << " " << c.size;
    EXPECT_EQ(res->status, c.status) << c.path << " " << c.size;
    if (c.status == 200) {
      EXPECT_EQ(res->body, std::to_string(c.size));
    } else {
      json body = JsonBody(res);
      EXPECT_EQ(body["error"], "request body too large");
      EXPECT_EQ(body["maxBytes"], c.maxBytes);
    }
  }
  ExpectStillServing(server);
}

TEST(HttpServerErrors, OversizedBodiesAreRefusedBeforeTheyAreSent) {
  TestServer server([](ServerSettings& s) { s.maxBodyBytes = 1024; }, AddEchoRoutes);
  struct Case {
    const char* name;
    std::string head;  // only the head and at most a chunk header are sent
    std::string status;
  };
  // Both spellings announce the same size: the chunk header is hexadecimal, and 10000000 there
  // equals 268435456, far over the cap of 1024. The last two rows show that the route is judged
  // before the size: a wrong method still gives 405 and an unknown path 404, not 413.
  const std::vector<Case> cases{
      {"stated length over the cap",
       "POST /test/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 268435456\r\n\r\n", "413"},
      {"chunk announced over the cap",
       "POST /test/echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
       "10000000\r\n",
       "413"},
      {"chunked body to a path with no such route",
       "POST /get_time HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n10000000\r\n",
       "405"},
      {"body to an unknown path",
       "POST /nowhere HTTP/1.1\r\nHost: x\r\nContent-Length: 268435456\r\n\r\n", "404"},
  };
  for (const auto& c : cases) {
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send(c.head)) << c.name;
    // The body never comes: the answer must not wait for it.
    std::string answer = connection.ReadUntilClosed(std::chrono::seconds(5));
    // rfind with position 0 can only match at the very start, which makes this a test of the
    // status line's prefix.
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + c.status, 0), 0u) << c.name << "\n" << answer;
    // The announced body was never read, so the connection cannot be reused: bytes arriving later
    // would be taken for the next request.
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.name;
  }

  // Chunks that add up past the cap are cut at the chunk that passes it.
  RawConnection chunked(server.Port());
  chunked.Send("POST /test/echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
  // Hexadecimal 200 is 512 bytes. Two chunks make exactly 1024, which the cap still allows, and
  // the third brings the sum to 1536. No closing zero chunk is sent, so the server has to refuse
  // while the body is still open.
  std::string chunk = "200\r\n" + std::string(0x200, 'c') + "\r\n";
  chunked.Send(chunk + chunk + chunk);
  std::string answer = chunked.ReadUntilClosed(std::chrono::seconds(5));
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
  ExpectStillServing(server);
}

TEST(HttpServerErrors, BodyWithoutAStatedLengthIsRefusedAtOnce) {
  TestServer server;
  // A server that waited for the body would hang until its read time-out
  // and then answer something else.
  std::string request =
      "POST /get_time HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" + std::string(4096, 'z');
  std::string answer = RawExchange(server.Port(), request);
  // The request has neither a Content-Length nor a chunked encoding. A POST to /get_time with a
  // stated body gets 405, so 411 shows that the missing length is noticed first.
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
    client.Get("/get_time?key=query-secret", {{"Authorization", "Bearer header-secret"}});
    client.Get("/missing%0Aforged%20200%200ms");
    client.Post("/", "body-secret", "application/json");
  }
  server.Stop();
  auto lines = server.LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("GET /get_time 200 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("GET /missing\\x0aforged\\x20200\\x200ms 404 ", 0), 0u) << lines[1];
  // POST / is the leaderboard batch: a body that is not JSON is a 400.
  EXPECT_EQ(lines[2].rfind("POST / 400 ", 0), 0u) << lines[2];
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
