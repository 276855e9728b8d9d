/*
 * Pins down the leaderboard client's wire format, timing and error handling. Calls made on
 * VelmoraApi are queued with rising ids, leave together in one POST at most once a second, and are
 * matched to the reply's elements by id. A failed element fails its own request, while an
 * unreadable reply or a lost connection fails the whole batch. The fixture records each callback
 * with a slot number, so tests can check both who was answered and in what order. The device
 * secret, sent as a header and kept in a file, is checked last.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "online/VelmoraApi.h"
#include "platform/headless/TestDriver.h"
#include "tests/online/LeaderboardTestHttp.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

// What one callback received: the reply element, or the error node, and the error flag.
struct Outcome {
  Json node;
  bool error = false;
};

class VelmoraApiTest : public ::testing::Test {
 protected:
  // The fake HTTP, device id and app version are set before the client runs, since they end up in
  // its posts. The client is fetched only after GameHelper has had a frame.
  void SetUp() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
    Platform::Get().http = &http;
    driver.platform().device.deviceId = "device-42";
    driver.platform().device.appVersion = "2.3.4";
    driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    driver.Step();
    api = &VelmoraApi::Get();
    driver.Step();  // the client's first frame
  }
  void TearDown() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
  }

  // Makes a callback that logs its slot. Both vectors grow together, so outcomes[i] belongs to
  // slots[i]; a slot that appears twice was called twice.
  VelmoraApi::Callback Record(int slot) {
    return [this, slot](const Json& node, bool error) {
      outcomes.push_back({node, error});
      slots.push_back(slot);
    };
  }

  // Throws when there is no post with that index, so a missing send fails the test instead of
  // reading past the end.
  Json SentBody(size_t index = 0) const { return Json::parse(http.sent.at(index).body); }

  TestDriver driver;
  LeaderboardTestHttp http;
  VelmoraApi* api = nullptr;
  std::vector<Outcome> outcomes;
  std::vector<int> slots;
};

TEST_F(VelmoraApiTest, CallsOfOneFrameGoOutAsOneBatchInTheProtocolsExactForm) {
  GameData& data = GameData::Instance();
  data.userName = "ANNA";
  data.coins = 250;
  data.countryCode = "FR";
  data.firstOpenInUnixTime = 1767225600;
  // 0.25 has an exact binary form, so the float prints as "0.25" without rounding digits.
  data.totalLTV = 0.25f;
  data.totalAdRevenue = 0.25f;
  data.rewardedCounter = 3;
  data.totalCoinsSpend = 40;
  data.invitedFriends = 1;
  data.levelsDataBase.resize(2);
  // The database ids run against the vector's order, so "data_en" in the metadata shows that the
  // name comes from the dataBase field of the entry with the most stars, not from its index.
  data.levelsDataBase[0].dataBase = 1;  // data_fr
  data.levelsDataBase[0].stars = 5;
  data.levelsDataBase[1].dataBase = 0;  // data_en, more stars
  data.levelsDataBase[1].stars = 9;
  // A start other than 0 shows that ids come from this counter: the four calls take 7 to 10 and
  // leave it at 11.
  api->requestid = 7;

  api->UpdateLeaderboardSystem(11, "2026-W01", 12, Record(0));
  api->GetGlobalLeaderboard(12, Record(1));
  api->GetLocalLeaderboard(10, Record(2));
  api->GetCurrentLeaderboardId(11, "0", Record(3));
  driver.Step();

  ASSERT_EQ(http.sent.size(), 1u);
  const HttpCall& post = http.sent[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.url, "http://marbleth.test/");
  EXPECT_EQ(post.headers.at("Content-Type"), "application/json");
  EXPECT_DOUBLE_EQ(post.timeoutSeconds, 10.0);
  // Metadata travels as JSON text inside a JSON string. Dumping it through Json below adds the
  // quotes and escapes it needs in the body.
  const std::string metadata =
      R"({"user_name":"ANNA","is_vip":"True","open":"1767225600","version":"1.0.0",)"
      R"("ltv":"0.25","ad":"0.25","purchas":"0","db":"data_en","lang":"en","inter":"0",)"
      R"("reward":"3","coins":"40","invites":"1"})";
  const std::string expected =
      R"({"packageName":"ANDROID_com.marbleth.game","version":"2.3.4","playerId":"device-42",)"
      R"("userType":"regular","countryCode":"FR","requests":[)"
      R"({"requestType":"updateLeaderboardQuiz","type":"11","userId":"device-42","amount":"12",)"
      R"("seconderyAmount":"250","country":"FR","metadata":)" +
      Json(metadata).dump() +
      R"(,"leaderboardId":"2026-W01","id":"7"},)"
      R"({"requestType":"getLeaderboardQuiz","type":"12","userId":"device-42","id":"8"},)"
      R"({"requestType":"getLocalLeaderboardQuiz","type":"10","userId":"device-42",)"
      R"("country":"FR","id":"9"},)"
      R"({"requestType":"getLeaderboardIdService","type":"11","leaderboardId":"0","id":"10"}]})";
  // Compared as text because member order is part of the form; parsing into nlohmann::json would
  // sort the keys and hide a change of order.
  EXPECT_EQ(post.body, expected);
  EXPECT_EQ(api->requestid, 11);
  EXPECT_TRUE(api->requests.empty());
}

TEST_F(VelmoraApiTest, AtMostOneBatchASecond) {
  api->GetGlobalLeaderboard(11, Record(0));
  driver.Step();
  ASSERT_EQ(http.sent.size(), 1u) << "nothing sent for a second: out on the next frame";

  api->GetGlobalLeaderboard(12, Record(1));
  driver.Advance(0.5);
  api->GetGlobalLeaderboard(10, Record(2));
  // 0.5 + 0.4 seconds is still inside the gap, so both calls wait; the next 0.2 brings it to about
  // 1.1 and lets them go.
  driver.Advance(0.4);
  EXPECT_EQ(http.sent.size(), 1u) << "within a second of a send they wait";
  driver.Advance(0.2);
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_EQ(SentBody(1)["requests"].size(), 2u) << "and then go out together";
  driver.Advance(3);
  EXPECT_EQ(http.sent.size(), 2u) << "an empty queue sends nothing";
}

TEST_F(VelmoraApiTest, ReplyElementsGoToTheirRequestsByIdAsTextOrNumber) {
  // The client is new, so its ids start at 0 and equal the slots. The reply answers 2 first and 0
  // second, hence the expected order.
  http.responder = [](const HttpCall&) {
    // Out of order, one id as a number, one failed, one request unanswered.
    return LeaderboardTestHttp::Reply(
        R"([{"id":2,"data":{"result":[]}},{"id":"0","errorId":null,"message":"x"}])");
  };
  api->GetGlobalLeaderboard(11, Record(0));
  api->GetGlobalLeaderboard(11, Record(1));
  api->GetGlobalLeaderboard(11, Record(2));
  driver.StepFrames(3);

  ASSERT_EQ(slots, (std::vector<int>{2, 0})) << "request 1 got no element and is never answered";
  EXPECT_FALSE(outcomes[0].error);
  EXPECT_TRUE(outcomes[0].node["data"].contains("result"));
  EXPECT_TRUE(outcomes[1].error) << "any errorId member fails the request, whatever its value";
  EXPECT_EQ(outcomes[1].node["message"], "x");
}

TEST_F(VelmoraApiTest, UnreadableRepliesAndTransportFailuresFailTheWholeBatch) {
  struct Case {
    const char* name;
    HttpResult response;
    std::vector<int> expectedSlots;  // in call order
  };
  // In the last case slot 0 appears twice: once with its own element, then again when the unknown
  // id 99 fails both requests, which gives 0, 0, 1.
  const std::vector<Case> cases = {
      {"not an array", LeaderboardTestHttp::Reply(R"({"id":"0"})"), {0, 1}},
      {"not JSON (an error page)", LeaderboardTestHttp::Reply("<html>502</html>", 502), {0, 1}},
      {"no connection", HttpResult{}, {0, 1}},
      // The first element is delivered, then the unknown id fails all.
      {"an unknown id",
       LeaderboardTestHttp::Reply(R"([{"id":"FIRST","data":{}},{"id":"99"}])"),
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outcomes.clear();
    slots.clear();
    // Ids keep counting from case to case, so the first request's id is read just before the call
    // and put in place of FIRST.
    const std::string first = std::to_string(api->requestid);
    http.responder = [&c, first](const HttpCall&) {
      HttpResult response = c.response;
      const std::string marker = "\"FIRST\"";
      if (auto at = response.body.find(marker); at != std::string::npos) {
        response.body.replace(at, marker.size(), "\"" + first + "\"");
      }
      return response;
    };
    api->GetGlobalLeaderboard(11, Record(0));
    api->GetLocalLeaderboard(11, Record(1));
    // Long enough to pass the one-second limit left by the previous case, send this batch and
    // receive its reply.
    driver.Advance(1.1);
    EXPECT_EQ(slots, c.expectedSlots);
    // Every callback's last word is the error node.
    ASSERT_GE(outcomes.size(), 2u);
    // Only the last two outcomes are checked, since the unknown-id case has a successful one
    // before them.
    for (size_t i = outcomes.size() - 2; i < outcomes.size(); ++i) {
      EXPECT_TRUE(outcomes[i].error);
      EXPECT_EQ(outcomes[i].node, Json("error"));
    }
  }
}

TEST_F(VelmoraApiTest, MetadataKeepsOnlyNameAndStyleWhenItsValuesPass94Characters) {
  GameData& data = GameData::Instance();
  // The other twelve values: "True" 4, "0" 1, "1.0.0" 5, "0" x3, "data_en" 7,
  // "en" 2, "0" x4: 26 characters, so a 68-character name reaches 94.
  for (size_t nameLength : {68u, 69u}) {
    data.userName = std::string(nameLength, 'N');
    const Json metadata = VelmoraApi::GetMetadata();
    if (nameLength == 68) {
      EXPECT_EQ(metadata.size(), 13u) << "94 characters keep everything";
    } else {
      // 69 + 26 = 95 is over the limit, so eleven of the thirteen members are dropped. Only the
      // values are counted, not their keys.
      EXPECT_EQ(metadata, (Json{{"user_name", data.userName}, {"is_vip", "True"}}));
    }
  }
}

TEST_F(VelmoraApiTest, AnUnknownCountryTravelsAsWW) {
  // GameData was reset and no country set, so both the envelope and the request must fall back to
  // WW.
  api->GetLocalLeaderboard(11, Record(0));
  driver.Step();
  const Json body = SentBody();
  EXPECT_EQ(body["countryCode"], "WW");
  EXPECT_EQ(body["requests"][0]["country"], "WW");
}

TEST_F(VelmoraApiTest, EveryPostCarriesTheDeviceSecretKeptInItsOwnFile) {
  api->GetGlobalLeaderboard(11, Record(0));
  driver.Step();
  // Waiting out the one-second limit puts the second call in a post of its own, so that two
  // headers can be compared.
  driver.Advance(1.1);
  api->GetGlobalLeaderboard(11, Record(0));
  driver.Advance(1.1);
  ASSERT_EQ(http.sent.size(), 2u);
  const std::string secret = http.sent[0].headers.at(VelmoraApi::kDeviceSecretHeader);
  EXPECT_TRUE(DeviceIdentity::IsValidSecret(secret)) << "64 hex digits";
  EXPECT_EQ(http.sent[1].headers.at(VelmoraApi::kDeviceSecretHeader), secret);
  EXPECT_EQ(http.sent[0].body.find(secret), std::string::npos) << "never in the body";

  std::string stored;
  ASSERT_TRUE(driver.platform().files.ReadFile(DeviceIdentity::SecretPath(), stored));
  EXPECT_EQ(stored, secret);
  // The reset forgets the secret held in memory but leaves the file, so the next call has to read
  // it back.
  DeviceIdentity::ResetForTests();
  EXPECT_EQ(DeviceIdentity::DeviceSecret(), secret) << "read back, not made again";
}

// There is no fixture here, so the test makes its own driver and resets the identity itself,
// before and after.
TEST(DeviceIdentityTest, ADamagedSecretFileIsReplacedAndNoFileSystemMeansNoSecret) {
  TestDriver driver;
  DeviceIdentity::ResetForTests();
  // The folder has to exist before the damaged file can be written into it.
  ASSERT_TRUE(
      driver.platform().files.CreateDirectory(driver.platform().files.PersistentDataPath()));
  ASSERT_TRUE(driver.platform().files.WriteFile(DeviceIdentity::SecretPath(), "short"));
  const std::string made = DeviceIdentity::DeviceSecret();
  EXPECT_TRUE(DeviceIdentity::IsValidSecret(made));
  std::string stored;
  driver.platform().files.ReadFile(DeviceIdentity::SecretPath(), stored);
  EXPECT_EQ(stored, made);

  // Without this reset the secret made above could still be answered from memory, and the missing
  // file system would go untested.
  DeviceIdentity::ResetForTests();
  IFileSystem* files = Platform::Get().files;
  Platform::Get().files = nullptr;
  EXPECT_EQ(DeviceIdentity::DeviceSecret(), "");
  // The pointer is put back before the driver is torn down, and the last reset keeps the empty
  // secret from reaching later tests.
  Platform::Get().files = files;
  DeviceIdentity::ResetForTests();
}

}  // namespace
}  // namespace marbleth
