// The browser-facing headers: the game's pages get a policy that runs only
// the game's own code, script-free pages their own stricter one, every reply
// nosniff and a referrer policy that keeps invitation ids at home, and
// frame-ancestors names exactly the origins the operator allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/ServerSettings.h"
#include "server/http/SecurityHeaders.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

void WriteSite(const TestServer& server) {
  server.Root().Write("web/index.html", "<!doctype html><title>game</title>");
  server.Root().Write("web/renderer.js", "// code");
  server.Root().Write("web/ads/take-a-hint.html", "<!doctype html><style>p{}</style>");
}

// The value of `directive` in `policy` ("" when absent).
std::string Directive(const std::string& policy, const std::string& directive) {
  std::size_t from = 0;
  while (from <= policy.size()) {
    std::size_t end = policy.find("; ", from);
    if (end == std::string::npos) end = policy.size();
    const std::string part = policy.substr(from, end - from);
    if (part.compare(0, directive.size() + 1, directive + " ") == 0) {
      return part.substr(directive.size() + 1);
    }
    from = end + 2;
  }
  return {};
}

TEST(SecurityHeaders, EveryReplyCarriesThemAndEachKindOfPageGetsItsPolicy) {
  TestServer server;
  WriteSite(server);
  TestClient client = server.Client();
  struct Case {
    const char* path;
    int status;
    const char* scripts;  // script-src, "" when the page may run none
    const char* styles;
  };
  const std::vector<Case> cases = {
      {"/", 200, "'self' 'wasm-unsafe-eval'", "'self'"},
      {"/?udid=3f2b8c1e-9a4d-4e6f-b1c2-7d8e9f0a1b2c", 200, "'self' 'wasm-unsafe-eval'", "'self'"},
      {"/renderer.js", 200, "'self' 'wasm-unsafe-eval'", "'self'"},
      {"/get_time", 200, "'self' 'wasm-unsafe-eval'", "'self'"},
      {"/no-such-file.png", 404, "'self' 'wasm-unsafe-eval'", "'self'"},
      {"/ads/take-a-hint.html", 200, "", "'unsafe-inline'"},
      {"/terms", 200, "", "'unsafe-inline'"},
      {"/privacy", 200, "", "'unsafe-inline'"},
  };
  for (const Case& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    EXPECT_EQ(res->Header("X-Content-Type-Options"), "nosniff") << c.path;
    EXPECT_EQ(res->Header("Referrer-Policy"), "same-origin") << c.path;
    const std::string policy = res->Header("Content-Security-Policy");
    EXPECT_EQ(Directive(policy, "script-src"), c.scripts) << c.path << ": " << policy;
    EXPECT_EQ(Directive(policy, "style-src"), c.styles) << c.path << ": " << policy;
    EXPECT_EQ(Directive(policy, "frame-ancestors"), "'self'") << c.path << ": " << policy;
    EXPECT_EQ(policy.find('*'), std::string::npos) << c.path << ": " << policy;
    EXPECT_EQ(policy.find("'unsafe-eval'"), std::string::npos) << c.path << ": " << policy;
  }
}

TEST(SecurityHeaders, TheGamesPolicyAllowsItsOwnOriginAndNothingElse) {
  TestServer server;
  WriteSite(server);
  auto res = server.Client().Get("/");
  ASSERT_TRUE(res);
  const std::string policy = res->Header("Content-Security-Policy");
  EXPECT_EQ(Directive(policy, "default-src"), "'self'") << policy;
  // The favicon is a data: address; no other directive widens the default.
  EXPECT_EQ(Directive(policy, "img-src"), "'self' data:") << policy;
  EXPECT_EQ(Directive(policy, "connect-src"), "") << policy;
  EXPECT_EQ(Directive(policy, "object-src"), "'none'") << policy;
  EXPECT_EQ(Directive(policy, "base-uri"), "'none'") << policy;
}

TEST(SecurityHeaders, PortalsNamedInTheSettingMayFrameTheGameAndItsCreatives) {
  TestServer server([](ServerSettings& s) {
    s.frameAncestors = {"https://games.example", "https://*.portal.example:8443"};
  });
  WriteSite(server);
  TestClient client = server.Client();
  for (const char* path : {"/", "/ads/take-a-hint.html"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(Directive(res->Header("Content-Security-Policy"), "frame-ancestors"),
              "'self' https://games.example https://*.portal.example:8443")
        << path;
  }
}

TEST(SecurityHeaders, TheFrameAncestorsSettingTakesOnlyOrigins) {
  auto parse = [](const std::string& value) {
    return ParseServerSettings({"serve", "--frame-ancestors", value},
                               [](const std::string&) { return std::nullopt; });
  };
  SettingsParseResult listed =
      parse("https://games.example, http://localhost:8000 https://*.p.example");
  ASSERT_EQ(listed.outcome, SettingsParseResult::Outcome::Serve) << listed.error;
  EXPECT_EQ(listed.settings.frameAncestors,
            (std::vector<std::string>{"https://games.example", "http://localhost:8000",
                                      "https://*.p.example"}));
  EXPECT_TRUE(parse("").settings.frameAncestors.empty());
  for (const char* refused :
       {"*", "games.example", "https://games.example/path", "https://a.example; script-src *",
        "'unsafe-inline'", "https://", "https://a.example:port", "javascript:alert(1)",
        "https://*.", "data:"}) {
    SettingsParseResult result = parse(refused);
    EXPECT_EQ(result.outcome, SettingsParseResult::Outcome::Error) << refused;
    EXPECT_NE(result.error.find("--frame-ancestors"), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace marbleth
