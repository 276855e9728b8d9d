// Backups and transfer codes through the real server: a backup comes back
// whole through its code, once; every refusal keeps what was stored; codes
// expire, are replaced and are rate-limited per address; the log shows no
// secrets, codes or bodies.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "server/backup/RestoreCookie.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

// Seconds on the test clock when a server starts. The fixed value makes expiry exact: a code made
// at once must report kStart + kDay, which is 1790086400.
constexpr std::int64_t kStart = 1'790'000'000;
constexpr std::int64_t kDay = 24 * 60 * 60;

TestClient::Headers Identity(const std::string& id, const std::string& secret = "") {
  return {{"Content-Type", "application/json"},
          {"X-Marbleth-Device-Id", id},
          {"X-Marbleth-Device-Secret", secret.empty() ? "secret-of-device-" + id : secret}};
}

// A small backup in the form the game writes: the question tree as JSON text.
Json Backup(int coins, const std::string& marker = "name") {
  // The list is dumped to text below, so level_data_base is a JSON string that itself holds JSON.
  // That is why the refusal test can break the inner text while the outer body still parses.
  Json levels = Json::array({Json{
      {"levelProgresses", Json::array()}, {"dataBase", 0}, {"stars", 12}, {"questionSolved", 7}}});
  return Json{{"game_data",
               {{"is_first_enter", false},
                {"level_completed", 2},
                {"level_data_base", levels.dump()},
                {"coins", coins},
                {"total_ltv", 0.25},
                {"user_name", marker}}},
              {"firestore_data", {{"hint_cost", 50}, {"share_link", "/get"}}}};
}

class BackupServer {
 public:
  explicit BackupServer(const std::function<void(ServerSettings&)>& adjust = {})
      : now_(std::make_shared<std::atomic<std::int64_t>>(kStart)),
        server_(adjust, {},
                [now = now_](ServerContext& context) {
                  context.unixNow = [now] { return now->load(); };
                }),
        client_(server_.Client()) {
    RegisterDevices();
  }

  TestServer& Server() { return server_; }
  TestClient& Client() { return client_; }
  void Advance(std::int64_t seconds) { *now_ += seconds; }

  // Registers the test's devices as the game does at its first start.
  void RegisterDevices() {
    for (const char* id : {"devA", "devB", "devC", "devL"}) {
      client_.RegisterDevice(id, "secret-of-device-" + std::string(id));
    }
  }
  int Put(const std::string& id, const std::string& body, const std::string& method = "PUT") {
    return client_.Request(method, "/backup", Identity(id), body)->status;
  }
  // The code made for `id`, or "" (with the failure recorded).
  std::string MakeCode(const std::string& id) {
    auto res = client_.Request("POST", "/backup/code", Identity(id), "");
    EXPECT_EQ(res->status, 200) << res->body;
    if (res->status != 200) return "";
    return Json::parse(res->body).value("code", "");
  }
  // Stores a backup as a browser does, with its cookie (if any); the answer.
  TestResponse PutFromBrowser(const std::string& id, int coins, const std::string& cookie) {
    TestClient::Headers headers = Identity(id);
    if (!cookie.empty()) headers.emplace_back("Cookie", cookie);
    return *client_.Request("PUT", "/backup", headers, Backup(coins).dump());
  }
  TestResponse Restore(const std::string& cookie) {
    TestClient::Headers headers = {{"Content-Type", "application/json"}};
    if (!cookie.empty()) headers.emplace_back("Cookie", cookie);
    return *client_.Request("POST", "/backup/restore", headers, "");
  }
  TestResponse Redeem(const std::string& code, const TestClient::Headers& extra = {}) {
    TestClient::Headers headers = {{"Content-Type", "application/json"}};
    headers.insert(headers.end(), extra.begin(), extra.end());
    return *client_.Request("POST", "/backup/redeem", headers, Json{{"code", code}}.dump());
  }

 private:
  std::shared_ptr<std::atomic<std::int64_t>> now_;
  TestServer server_;
  TestClient client_;
};

TEST(Backups, ACodeBringsTheNewestBackupBackWholeAndOnlyOnce) {
  BackupServer s;
  EXPECT_EQ(s.Put("devA", Backup(10).dump()), 200);
  // The second write goes through POST, so both methods must store. The coins tell the backups
  // apart: 345 has to come back, not the older 10 or the 7 that devB stores last.
  EXPECT_EQ(s.Put("devA", Backup(345).dump(), "POST"), 200) << "the newest replaces it";
  EXPECT_EQ(s.Put("devB", Backup(7).dump()), 200);

  auto made = s.Client().Request("POST", "/backup/code", Identity("devA"), "");
  ASSERT_EQ(made->status, 200) << made->body;
  Json reply = Json::parse(made->body);
  std::string code = reply["code"];
  // Eight characters from an alphabet of 31, which leaves out I, L, O, 0 and 1 because they are
  // easily misread.
  EXPECT_TRUE(std::regex_match(code, std::regex("[A-HJKMNP-Z2-9]{8}"))) << code;
  EXPECT_EQ(reply["expires"], kStart + kDay);
  EXPECT_EQ(made->Header("Cache-Control"), "no-store");

  // Typed in lower case with a dash, as a player may.
  std::string typed = code.substr(0, 4) + "-" + code.substr(4);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values.
  // Digits and the dash pass unchanged, so ABCD2345 is sent as abcd-2345.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  TestResponse redeemed = s.Redeem(typed);
  ASSERT_EQ(redeemed.status, 200) << redeemed.body;
  // Both sides are ordered_json, whose comparison depends on key order, so the backup has to come
  // back with its keys in the order they were sent.
  EXPECT_EQ(Json::parse(redeemed.body), Backup(345));

  // This time the code is sent as it was issued. The 410 shows that both spellings lead to the
  // same code and that a used code is told apart from an unknown one, which gets 404.
  TestResponse again = s.Redeem(code);
  EXPECT_EQ(again.status, 410);
  EXPECT_EQ(Json::parse(again.body)["error"], "this code has already been used");
}

TEST(Backups, CodesAreForTheCallersOwnBackupOnly) {
  BackupServer s;
  s.Put("devA", Backup(10).dump());
  auto none = s.Client().Request("POST", "/backup/code", Identity("devB"), "");
  EXPECT_EQ(none->status, 404) << "devB has no backup: " << none->body;
  auto stolen =
      s.Client().Request("POST", "/backup/code", Identity("devA", "a-guessed-secret-0000"), "");
  EXPECT_EQ(stolen->status, 403);
  auto anonymous =
      s.Client().Request("POST", "/backup/code", {{"Content-Type", "application/json"}}, "");
  EXPECT_EQ(anonymous->status, 401);
}

TEST(Backups, RefusedBackupsKeepThePreviousOne) {
  BackupServer s;
  ASSERT_EQ(s.Put("devA", Backup(10).dump()), 200);
  Json noFirestore = Backup(1);
  noFirestore.erase("firestore_data");
  Json extra = Backup(1);
  extra["scores"] = Json::object();
  Json textCoins = Backup(1);
  textCoins["game_data"]["coins"] = "1";
  Json noLevels = Backup(1);
  noLevels["game_data"].erase("level_data_base");
  Json levelsNotJson = Backup(1);
  levelsNotJson["game_data"]["level_data_base"] = "[{";
  Json levelsNotList = Backup(1);
  levelsNotList["game_data"]["level_data_base"] = "{}";
  Json fractionStars = Backup(1);
  fractionStars["game_data"]["level_data_base"] = R"([{"stars":1.5}])";
  Json nestedSetting = Backup(1);
  nestedSetting["firestore_data"]["hint_cost"] = Json::array({50});
  std::string deep = R"({"game_data":)" + std::string(40, '[') + std::string(40, ']') + "}";
  struct Case {
    TestClient::Headers headers;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {{{"Content-Type", "application/json"}}, Backup(1).dump(), 401},
      {Identity("devA", "not-the-device-secret"), Backup(1).dump(), 403},
      {Identity("devA"), "not json", 400},
      {Identity("devA"), "[1,2]", 400},
      {Identity("devA"), R"({"game_data":[],"firestore_data":{}})", 400},
      {Identity("devA"), noFirestore.dump(), 400},
      {Identity("devA"), extra.dump(), 400},
      {Identity("devA"), textCoins.dump(), 400},
      {Identity("devA"), noLevels.dump(), 400},
      {Identity("devA"), levelsNotJson.dump(), 400},
      {Identity("devA"), levelsNotList.dump(), 400},
      {Identity("devA"), fractionStars.dump(), 400},
      {Identity("devA"), nestedSetting.dump(), 400},
      {Identity("devA"), deep, 400},
  };
  for (const Case& c : cases) {
    auto res = s.Client().Request("PUT", "/backup", c.headers, c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.body.substr(0, 80) << " " << res->body;
    if (res->status == 400) {
      EXPECT_TRUE(Json::parse(res->body).contains("error")) << res->body;
    }
  }
  // Past the cap the reply comes before the body is sent.
  std::string tooLarge = RawExchange(s.Server().Port(),
                                     "PUT /backup HTTP/1.1\r\nHost: x\r\n"
                                     "X-Marbleth-Device-Id: devA\r\n"
                                     "X-Marbleth-Device-Secret: secret-of-device-devA\r\n"
                                     "Content-Length: 9437184\r\n\r\n");
  EXPECT_EQ(tooLarge.rfind("HTTP/1.1 413", 0), 0u) << tooLarge.substr(0, 80);

  TestResponse redeemed = s.Redeem(s.MakeCode("devA"));
  ASSERT_EQ(redeemed.status, 200);
  EXPECT_EQ(Json::parse(redeemed.body), Backup(10));
}

TEST(Backups, ACodeLastsADayAndANewCodeEndsTheOldOne) {
  BackupServer s;
  s.Put("devA", Backup(10).dump());
  s.Put("devB", Backup(20).dump());

  std::string expiring = s.MakeCode("devA");
  // The clock now equals the reported expiry exactly, and the code is already refused: the end of
  // the period is exclusive.
  s.Advance(kDay);
  TestResponse late = s.Redeem(expiring);
  EXPECT_EQ(late.status, 410);
  EXPECT_EQ(Json::parse(late.body)["error"], "this code has expired");

  std::string old = s.MakeCode("devB");
  std::string fresh = s.MakeCode("devB");
  EXPECT_EQ(s.Redeem(old).status, 404) << "replaced by the newer code";
  // The fresh code was made at kStart + kDay, so this stops 86399 seconds into its life, one
  // second before it ends.
  s.Advance(kDay - 1);
  TestResponse inTime = s.Redeem(fresh);
  EXPECT_EQ(inTime.status, 200) << "still valid in its last second";
  EXPECT_EQ(Json::parse(inTime.body), Backup(20));
}

TEST(Backups, RedeemingIsLimitedToTenTriesAMinutePerAddress) {
  BackupServer s([](ServerSettings& settings) { settings.trustedProxies = {"127.0.0.1"}; });
  s.Put("devA", Backup(10).dump());
  std::string code = s.MakeCode("devA");
  const std::string wrong = code == "AAAAAAAA" ? "BBBBBBBB" : "AAAAAAAA";
  const TestClient::Headers from = {{"X-Forwarded-For", "198.51.100.1, 203.0.113.9"}};
  EXPECT_EQ(s.Redeem("O0O0", from).status, 400) << "malformed tries count too";
  for (int i = 1; i < 10; ++i) {
    TestResponse res = s.Redeem(wrong, from);
    EXPECT_EQ(res.status, 404) << "try " << i;
    EXPECT_EQ(Json::parse(res.body)["error"], "no such code");
  }
  TestResponse limited = s.Redeem(code, from);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.Header("Retry-After"), "60");

  // The proxy's last entry is the client; the earlier ones are the client's own.
  EXPECT_EQ(s.Redeem(code, {{"X-Forwarded-For", "203.0.113.9, 198.51.100.2"}}).status, 200)
      << "another address is not limited, and a limited try did not use the code";
}

// "marbleth_restore=<token>" of a Set-Cookie value, after checking its
// attributes; "" when there is none.
std::string CookieOf(const TestResponse& res) {
  const std::string set = res.Header("Set-Cookie");
  std::smatch match;
  if (!std::regex_match(set, match, std::regex("(marbleth_restore=[0-9a-f]{64}); (.*)"))) return "";
  EXPECT_EQ(match[2].str(), "Max-Age=34560000; Path=/backup; HttpOnly; Secure; SameSite=Lax");
  return match[1].str();
}

TEST(Backups, TheRestoreCookieBringsTheBackupBackOnceAndIsReplacedOnUse) {
  BackupServer s;
  TestResponse stored = s.PutFromBrowser("devA", 10, "");
  ASSERT_EQ(stored.status, 200);
  const std::string first = CookieOf(stored);
  ASSERT_FALSE(first.empty()) << stored.Header("Set-Cookie");
  TestResponse renewed = s.PutFromBrowser("devA", 345, first);
  EXPECT_EQ(CookieOf(renewed), first) << "an upload with the device's cookie renews the same token";

  // The storage is gone: a new device id and secret, the cookie kept.
  TestResponse restored = s.Restore(first);
  ASSERT_EQ(restored.status, 200) << restored.body;
  EXPECT_EQ(Json::parse(restored.body), Backup(345));
  EXPECT_EQ(restored.Header("Cache-Control"), "no-store");
  const std::string second = CookieOf(restored);
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);

  TestResponse reused = s.Restore(first);
  EXPECT_EQ(reused.status, 204) << "a token works once";
  EXPECT_EQ(reused.Header("Set-Cookie"),
            "marbleth_restore=; Max-Age=0; Path=/backup; HttpOnly; Secure; SameSite=Lax");
  TestResponse again = s.Restore(second);
  EXPECT_EQ(again.status, 200) << "the token that replaced it works";
  EXPECT_EQ(Json::parse(again.body), Backup(345));
}

TEST(Backups, RestoreGivesNothingForMissingWrongAndExpiredTokens) {
  BackupServer s;
  const std::string mine = CookieOf(s.PutFromBrowser("devA", 10, ""));
  const std::string other = CookieOf(s.PutFromBrowser("devB", 20, ""));
  ASSERT_FALSE(mine.empty());
  const std::string token = mine.substr(mine.find('=') + 1);
  struct Case {
    std::string cookie;
    int status;
  };
  const Case cases[] = {
      {"", 204},
      {"theme=dark", 204},
      {"marbleth_restore=" + token.substr(1), 204},
      {"marbleth_restore=" + std::string(64, 'a'), 204},
      {"marbleth_restore=" + std::string(64, 'F'), 204},
  };
  for (const Case& c : cases) {
    TestResponse res = s.Restore(c.cookie);
    EXPECT_EQ(res.status, c.status) << c.cookie;
    EXPECT_TRUE(res.body.empty()) << c.cookie;
  }
  // Among other cookies the token is found.
  TestResponse amid = s.Restore("theme=dark; " + other + "; lang=en");
  ASSERT_EQ(amid.status, 200);
  EXPECT_EQ(Json::parse(amid.body), Backup(20));

  // A device's upload from a browser holding another device's cookie gives
  // that browser a token of its own.
  const std::string taken = CookieOf(s.PutFromBrowser("devC", 30, CookieOf(amid)));
  EXPECT_EQ(Json::parse(s.Restore(taken).body), Backup(30));

  s.Advance(RestoreCookie::kLifetimeSeconds);
  EXPECT_EQ(s.Restore(mine).status, 204) << "unused for its whole lifetime";
}

TEST(Backups, TheLogHoldsNoSecretCodeOrBody) {
  BackupServer s;
  const std::string secret = "a-very-recognisable-device-secret";
  const std::string marker = "marker-in-the-body";
  s.Client().RegisterDevice("devS", secret);
  s.Client().Request("PUT", "/backup", Identity("devS", secret), Backup(10, marker).dump());
  auto made = s.Client().Request("POST", "/backup/code", Identity("devS", secret), "");
  std::string code = Json::parse(made->body)["code"];
  s.Redeem(code);
  s.Redeem(code);
  const std::string cookie = CookieOf(s.PutFromBrowser("devL", 10, ""));
  ASSERT_FALSE(cookie.empty());
  s.Restore(cookie);
  s.Server().Stop();
  std::vector<std::string> lines = s.Server().LogLines();
  EXPECT_GE(lines.size(), 4u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    EXPECT_EQ(line.find(marker), std::string::npos) << line;
    EXPECT_EQ(line.find(cookie.substr(cookie.find('=') + 1)), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace marbleth
