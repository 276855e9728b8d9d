#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "online/DeviceIdentity.h"
#include "online/DeviceRegistration.h"
#include "online/GameHelper.h"
#include "online/IdentityHeaders.h"
#include "online/InviteLink.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

constexpr const char* kRegisterUrl = "http://marbleth.test/devices/register";
constexpr const char* kBackupUrl = "http://marbleth.test/backup";
constexpr const char* kBoardUrl = "http://marbleth.test/leaderboard";
constexpr const char* kOtherUrl = "http://marbleth.test/probe";

// The game's start: the helper in the scene, the service scripted.
class DeviceRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
  }
  void TearDown() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
    InviteLink::ResetForTests();
  }

  void StartGame() {
    helper = driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    driver.Step();
  }

  // A write naming the device as the backup and invitation clients send
  // it, or with only the secret as the leaderboard batch carries it.
  std::optional<HttpResult>& Write(const std::string& url, bool idHeader = true,
                                   double timeoutSeconds = 30) {
    HttpCall call;
    call.method = "POST";
    call.url = url;
    call.timeoutSeconds = timeoutSeconds;
    IdentityHeaders::Add(call);
    if (!idHeader) call.headers.erase(IdentityHeaders::kDeviceIdHeader);
    answers.emplace_back();
    const std::size_t slot = answers.size() - 1;
    Platform::Get().http->Send(call, [this, slot](const HttpResult& r) { answers[slot] = r; });
    return answers.back();
  }

  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const HttpCall& call : http().requests()) urls.push_back(call.url);
    return urls;
  }
  ScriptedHttp& http() const { return const_cast<TestDriver&>(driver).platform().http; }
  bool FlagOnFile() {
    std::string id;
    return driver.platform().files.ReadFile(DeviceRegistration::FlagPath(), id) &&
           id == helper->deviceUdid;
  }

  TestDriver driver;
  GameHelper* helper = nullptr;
  std::deque<std::optional<HttpResult>> answers;  // references stay put
};

TEST_F(DeviceRegistrationTest, TheFirstStartRegistersBeforeAnyWriteNamingTheDeviceGoesOut) {
  http().Hold(kRegisterUrl);
  http().Answer(kBackupUrl, 200, "{}");
  http().Answer(kBoardUrl, 200, "{}");
  http().Answer(kOtherUrl, 200, "ok");
  StartGame();

  ASSERT_EQ(http().requests().size(), 1u);
  const HttpCall& registration = http().requests()[0];
  EXPECT_EQ(registration.url, kRegisterUrl);
  EXPECT_EQ(registration.method, "POST");
  EXPECT_EQ(registration.headers.at(IdentityHeaders::kDeviceIdHeader), helper->deviceUdid);
  EXPECT_EQ(registration.headers.at(IdentityHeaders::kDeviceSecretHeader),
            DeviceIdentity::DeviceSecret());

  auto& backup = Write(kBackupUrl);
  auto& score = Write(kBoardUrl, /*idHeader=*/false);
  HttpCall other;
  other.url = kOtherUrl;
  Platform::Get().http->Send(other, [](const HttpResult&) {});
  driver.StepFrames(3);
  EXPECT_EQ(Urls(), (std::vector<std::string>{kRegisterUrl, kOtherUrl}))
      << "only what does not name the device goes before the registration";
  EXPECT_FALSE(backup || score);

  http().ReleaseHeld(201, "{}");
  driver.StepFrames(3);
  EXPECT_EQ(Urls(), (std::vector<std::string>{kRegisterUrl, kOtherUrl, kBackupUrl, kBoardUrl}));
  ASSERT_TRUE(backup && score);
  EXPECT_EQ(backup->status, 200);
  EXPECT_TRUE(FlagOnFile());
  EXPECT_EQ(helper->registration()->Waiting(), 0u);
}

TEST_F(DeviceRegistrationTest, FailedRegistrationsAreRetriedWithGrowingPausesWhileWritesWait) {
  http().Fail(kRegisterUrl);
  http().Answer(kBackupUrl, 200, "{}");
  StartGame();
  auto& backup = Write(kBackupUrl, /*idHeader=*/true, /*timeoutSeconds=*/60);
  driver.Step();
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 1u);

  // The pauses: 2 s, then 4 s, then 8 s.
  driver.Advance(1.9);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 1u);
  driver.Advance(0.2);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 2u);
  driver.Advance(3.8);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 2u);
  driver.Advance(0.3);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 3u);
  http().Answer(kRegisterUrl, 500, "busy");  // an answer that is no acceptance
  driver.Advance(8.1);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 4u);
  EXPECT_EQ(http().CountRequests(kBackupUrl), 0u);
  EXPECT_FALSE(backup);

  http().Answer(kRegisterUrl, 200, "{}");  // an id bound before answers 200
  driver.Advance(16.1);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 5u);
  EXPECT_EQ(http().CountRequests(kBackupUrl), 1u);
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->status, 200);
  driver.Advance(300);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), 5u) << "nothing more once accepted";
}

TEST_F(DeviceRegistrationTest, AWriteThatWaitsLongerThanItsTimeOutFailsAsTimedOut) {
  http().Fail(kRegisterUrl);
  StartGame();
  auto& backup = Write(kBackupUrl);  // a 30 s time-out
  driver.Advance(29);
  EXPECT_FALSE(backup);
  driver.Advance(1.5);
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->status, 0);
  EXPECT_TRUE(backup->timedOut);
  EXPECT_EQ(http().CountRequests(kBackupUrl), 0u) << "the id never went out unregistered";
}

TEST_F(DeviceRegistrationTest, AStartAfterTheRegistrationSendsNoneAndWritesGoAtOnce) {
  StartGame();  // the scripted service accepts the registration
  driver.Step();
  ASSERT_TRUE(FlagOnFile());
  driver.engine().Destroy(helper->node());
  driver.Step();

  http().Answer(kBackupUrl, 200, "{}");
  const std::size_t before = http().CountRequests(kRegisterUrl);
  StartGame();
  Write(kBackupUrl);
  EXPECT_EQ(http().CountRequests(kRegisterUrl), before);
  EXPECT_EQ(http().CountRequests(kBackupUrl), 1u);
}

TEST_F(DeviceRegistrationTest, AServiceThatSaysTheDeviceIsNotRegisteredGetsARegistrationAgain) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"an identity route", 403, R"({"error":"device not registered"})"},
      {"a leaderboard batch", 200, R"([{"id":"1","errorId":"device_not_registered"}])"},
  };
  StartGame();
  driver.Step();
  std::size_t registrations = http().CountRequests(kRegisterUrl);
  for (const Case& c : cases) {
    ASSERT_TRUE(FlagOnFile()) << c.name;
    http().Answer(kBackupUrl, c.status, c.body);
    auto& refused = Write(kBackupUrl);
    driver.Step();
    ASSERT_TRUE(refused) << c.name;
    EXPECT_EQ(refused->status, c.status) << c.name << ": the caller hears it and retries later";
    EXPECT_EQ(http().CountRequests(kRegisterUrl), ++registrations) << c.name;
    driver.Step();
  }
  EXPECT_TRUE(FlagOnFile());
}

TEST_F(DeviceRegistrationTest, NoInvitationLinkShowsTheIdBeforeTheDeviceIsRegistered) {
  InviteLink::ResetForTests();
  http().Hold(kRegisterUrl);
  StartGame();
  InviteLink::GenerateLinkForAFriend();
  driver.Step();
  EXPECT_TRUE(driver.platform().shortLinks.made.empty());
  EXPECT_FALSE(InviteLink::link.has_value());

  http().ReleaseHeld(201, "{}");
  driver.Step();
  InviteLink::GenerateLinkForAFriend();
  driver.StepFrames(2);
  ASSERT_EQ(driver.platform().shortLinks.made.size(), 1u);
  EXPECT_NE(driver.platform().shortLinks.made[0].find("?udid=" + helper->deviceUdid),
            std::string::npos);
}

}  // namespace
}  // namespace marbleth
