#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/GameplayView.h"
#include "online/GameHelper.h"
#include "platform/PictureCatalog.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"

namespace marbleth {
namespace {

// Scene 1 makes a helper, as every scene that needs one does.
void HelperScene(Node* root) {
  root->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
}

TEST(GameHelperTest, FirstCopySurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  TestDriver driver;
  driver.engine().RegisterScene(1, HelperScene);
  driver.engine().LoadSceneAsync(1);
  driver.Step();
  GameHelper* first = GameHelper::Instance();
  ASSERT_NE(first, nullptr);
  // The first helper moves itself under the persistent root, which a scene load leaves alone.
  EXPECT_EQ(first->node()->Parent(), driver.engine().persistentRoot());
  int ran = 0;
  // Started before the second load and due after it, so it can run only if the helper itself
  // survived.
  Utilities::WaitFunction(*first, 0.5, [&] { ++ran; });

  driver.engine().LoadSceneAsync(1);  // makes a second copy
  driver.Step();
  // The second copy needs another frame to disappear, as destruction takes effect during a step.
  driver.Step();

  EXPECT_EQ(GameHelper::Instance(), first);
  EXPECT_EQ(driver.FindAll("GameHelper").size(), 1u);
  driver.Advance(0.5);
  EXPECT_EQ(ran, 1) << "a routine on the helper outlives the scene";
}

TEST(GameHelperTest, InstanceIsClearedWhenDestroyedOrWhenTheEngineGoes) {
  {
    TestDriver driver;
    Node* n = driver.engine().sceneRoot()->CreateChild("GameHelper");
    n->AddBehaviour<GameHelper>();
    ASSERT_NE(GameHelper::Instance(), nullptr);
    driver.engine().Destroy(n);
    driver.Step();
    EXPECT_EQ(GameHelper::Instance(), nullptr);

    // A new helper can take the place once the old one has cleared it. This one is still alive
    // when the driver goes at the end of the block, which covers the second way of clearing.
    driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    ASSERT_NE(GameHelper::Instance(), nullptr);
  }
  EXPECT_EQ(GameHelper::Instance(), nullptr);
}

// The network clock on a helper in the scene, with fresh records. Device
// time starts at 2026-01-01 00:00 UTC (the virtual clock's default).
class NetworkClockTest : public ::testing::Test {
 protected:
  static constexpr const char* kTimeUrl = "http://marbleth.test/get_time";
  static constexpr const char* kProbeUrl = "http://marbleth.test/probe";
  static constexpr int64_t kNetworkNow = 1798761600;  // 2027-01-01 00:00 UTC

  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    helper = driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    // Records the state at the moment of each notification, so the list shows both how often the
    // listeners were told and what they saw.
    helper->takeInternetTime.Add([this] { told.push_back(helper->internetState); });
    driver.Step();
  }
  void TearDown() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  VirtualClock& clock() { return driver.platform().clock; }
  ScriptedHttp& http() { return driver.platform().http; }
  std::vector<std::string> Events() { return driver.platform().analytics.Names(); }

  // The answer must be scripted before the request goes out; a single step then completes the
  // fetch.
  void Fetch(const std::string& body) {
    http().Answer(kTimeUrl, 200, body);
    helper->GetInternetTime();
    driver.Step();
  }

  TestDriver driver;
  GameHelper* helper = nullptr;
  std::vector<InternetState> told;
};

TEST_F(NetworkClockTest, AFetchKnowsTheTimeAndTellsTheListenersOnce) {
  EXPECT_EQ(helper->deviceUdid, "headless-device-0001");
  EXPECT_EQ(helper->internetState, InternetState::noInternet);
  http().Answer(kTimeUrl, 200, " 1798761600\r\n");
  helper->GetInternetTime();
  helper->GetInternetTime();  // one under way: nothing more
  EXPECT_TRUE(helper->isInInternetProcces);
  ASSERT_EQ(http().CountRequests(kTimeUrl), 1u);
  EXPECT_EQ(http().requests().back().timeoutSeconds, 5.0);

  driver.Step();
  EXPECT_FALSE(helper->isInInternetProcces);
  EXPECT_EQ(helper->internetState, InternetState::yesApi);
  EXPECT_EQ(helper->currentDate, (DateTimeOffset{kNetworkNow, 0}));
  EXPECT_EQ(helper->deltaDistance, clock().NowUnixSeconds());
  EXPECT_EQ(told, std::vector<InternetState>{InternetState::yesApi});
  EXPECT_EQ(helper->NetworkNowUnixSeconds(), kNetworkNow);
}

TEST_F(NetworkClockTest, TheNetworkNowRunsWithDeviceSecondsNotWithTheDeviceDate) {
  // The wrong date does no harm, because only the difference from the device time at the fetch
  // counts: 60 seconds later the result is the fetched time plus 60.
  clock().AdvanceSeconds(3 * 86400);  // a device set days ahead before the fetch
  Fetch("1798761600");
  clock().AdvanceSeconds(60);
  EXPECT_EQ(helper->NetworkNowUnixSeconds(), kNetworkNow + 60);

  // Moving the device clock later shifts it until the next fetch corrects it.
  clock().AdvanceSeconds(3600);
  EXPECT_EQ(helper->NetworkNowUnixSeconds(), kNetworkNow + 3660);
  // A new fetch replaces both stored values, so the extra hour is gone and the result is exactly
  // the new body.
  Fetch("1798761700");
  EXPECT_EQ(helper->NetworkNowUnixSeconds(), 1798761700);
}

TEST_F(NetworkClockTest, AFailedFetchAsksTheProbeWhichDecidesTheState) {
  struct Case {
    bool probeAnswers;
    InternetState state;
    const char* event;
  };
  const Case cases[] = {
      {true, InternetState::noApiYeaInternet, "api_clock_fail_internet_success"},
      {false, InternetState::noInternet, "api_clock_fail_internet_fail"},
  };
  GameData::Instance().currentLanguage = 8;
  GameData::Instance().currentDataBase = 8;
  for (const Case& c : cases) {
    // Rules last until cleared, so the probe answer of the first case would otherwise serve the
    // second one too.
    http().ClearRules();
    driver.platform().analytics.Clear();
    told.clear();
    http().Fail(kTimeUrl, /*timedOut=*/true);
    if (c.probeAnswers) http().Answer(kProbeUrl, 200, "ok");
    helper->GetInternetTime();
    // The first step ends the failed time request and starts the probe; the second brings the
    // probe's answer. State, notification and event come only then.
    driver.Step();
    EXPECT_FALSE(helper->isInInternetProcces) << "a new fetch may start while the probe runs";
    driver.Step();
    EXPECT_EQ(helper->internetState, c.state);
    EXPECT_EQ(told, std::vector<InternetState>{c.state});
    ASSERT_EQ(driver.platform().analytics.Events().size(), 1u);
    const auto& event = driver.platform().analytics.Events()[0];
    EXPECT_EQ(event.name, c.event);
    EXPECT_EQ(event.parameters, (EventParameters{{"language", "he"}, {"database", "data_he"}}));
  }
  // One probe for each failed fetch.
  EXPECT_EQ(http().CountRequests(kProbeUrl), 2u);
}

// Offline after a failed fetch (the probe failed too); then the network
// comes back.
TEST_F(NetworkClockTest, ANetworkThatComesBackIsNoticedWithoutAReload) {
  constexpr const char* kOther = "http://marbleth.test/leaderboard";
  enum class Trigger { otherRequest, deviceOnline, featureAsks };
  struct Case {
    const char* name;
    Trigger trigger;
  };
  const std::vector<Case> cases = {
      {"another request gets through", Trigger::otherRequest},
      {"the device comes back online", Trigger::deviceOnline},
      {"a feature is about to be refused", Trigger::featureAsks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http().ClearRules();
    http().Fail(kTimeUrl);
    helper->internetState = InternetState::yesApi;
    helper->GetInternetTime();
    driver.Advance(1.5);
    ASSERT_EQ(helper->internetState, InternetState::noInternet);
    driver.Advance(60);
    const size_t fetches = http().CountRequests(kTimeUrl);
    told.clear();

    http().Answer(kTimeUrl, 200, "1798761600");
    bool answered = false;
    switch (c.trigger) {
      case Trigger::otherRequest:
        http().Answer(kOther, 200, "{}");
        Platform::Get().http->Get(kOther, 5, [](const HttpResult&) {});
        break;
      case Trigger::deviceOnline:
        ++driver.platform().device.onlineReturns;
        break;
      case Trigger::featureAsks:
        helper->RecheckConnectivity([&] { answered = helper->HasNetworkTime(); });
        break;
    }
    driver.Advance(1.5);
    EXPECT_EQ(http().CountRequests(kTimeUrl), fetches + 1);
    EXPECT_EQ(helper->internetState, InternetState::yesApi);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), InternetState::yesApi) << "the listeners hear of it";
    EXPECT_EQ(answered, c.trigger == Trigger::featureAsks);
  }
}

TEST_F(NetworkClockTest, OnlyOtherRequestsGettingThroughAskAgainAndNotTooOften) {
  constexpr const char* kOther = "http://marbleth.test/doc/General/generalData";
  http().Fail(kTimeUrl);
  http().Answer(kProbeUrl, 200, "ok");  // online, but the time endpoint is down
  helper->GetInternetTime();
  driver.Advance(30);
  EXPECT_EQ(helper->internetState, InternetState::noApiYeaInternet);
  EXPECT_EQ(http().CountRequests(kTimeUrl), 1u) << "the probe's own answer asks nothing";

  http().Answer(kOther, 200, "{}");
  for (int i = 0; i < 5; ++i) {
    Platform::Get().http->Get(kOther, 5, [](const HttpResult&) {});
    driver.Advance(1);
  }
  EXPECT_EQ(http().CountRequests(kTimeUrl), 2u)
      << "once in " << GameHelper::kRecheckAfterSuccessSeconds << " s";
  driver.Advance(GameHelper::kRecheckAfterSuccessSeconds);
  Platform::Get().http->Get(kOther, 5, [](const HttpResult&) {});
  driver.Advance(1);
  EXPECT_EQ(http().CountRequests(kTimeUrl), 3u);
}

TEST_F(NetworkClockTest, AnErrorStatusCountsAsAFailure) {
  // The body is a valid time, so only the status can cause the failure.
  http().Answer(kTimeUrl, 503, "1798761600");
  http().Answer(kProbeUrl, 200, "ok");
  helper->GetInternetTime();
  driver.StepFrames(2);
  EXPECT_EQ(helper->internetState, InternetState::noApiYeaInternet);
}

TEST_F(NetworkClockTest, ABodyThatIsNotAWholeNumberEndsTheFetchSilently) {
  for (const char* body :
       {"", "abc", "12.5", "1 2", "+-5", "--5", "0x10", "9223372036854775808", "+"}) {
    told.clear();
    Fetch(body);
    EXPECT_EQ(helper->internetState, InternetState::noInternet) << body;
    EXPECT_FALSE(helper->isInInternetProcces) << body;
    EXPECT_TRUE(told.empty()) << body;
  }
  EXPECT_EQ(http().CountRequests(kProbeUrl), 0u);
  EXPECT_EQ(GameHelper::ParseUnixSeconds("\t-2147483649 "), -2147483649LL);
  EXPECT_EQ(GameHelper::ParseUnixSeconds("+42"), 42);
}

TEST_F(NetworkClockTest, TimesPastThe32BitEndOf2038StillCount) {
  GameData& data = GameData::Instance();
  data.levelsDataBase.resize(1);
  data.dayOfYear = 18;
  data.year = 2038;
  Fetch("2147483648");  // 2038-01-19 03:14:08, one past the 32-bit range
  EXPECT_EQ(helper->internetState, InternetState::yesApi);
  EXPECT_EQ(told, std::vector<InternetState>{InternetState::yesApi});
  EXPECT_EQ(helper->NetworkNowUnixSeconds(), 2147483648LL);
  EXPECT_EQ(data.dayOfYear, 19);
  EXPECT_EQ(data.year, 2038);

  Fetch("4102444800");  // 2100-01-01
  EXPECT_EQ(helper->NetworkNowUnixSeconds(), 4102444800LL);
  EXPECT_EQ(data.year, 2100);
}

TEST_F(NetworkClockTest, TheDayChangesAtMidnightUtcOfTheNetworkTime) {
  GameData& data = GameData::Instance();
  data.levelsDataBase.resize(2);
  data.levelsDataBase[0].dataBase = 0;
  data.levelsDataBase[1].dataBase = 1;
  // Both databases get a quiz and a solved count, to show that the change of day touches only the
  // current one, at index 0.
  for (auto& db : data.levelsDataBase) {
    db.championQuestionSolvedDay = 7;
    db.championObject = ChampionObject{};
  }
  // The stored day is 31 December 2026, the day of the first fetch, so that fetch changes nothing.
  data.dayOfYear = 365;
  data.year = 2026;

  Fetch("1798761599");  // 2026-12-31 23:59:59
  EXPECT_EQ(data.dayOfYear, 365);
  EXPECT_EQ(data.levelsDataBase[0].championQuestionSolvedDay, 7);

  // One second later both day and year differ from the stored ones, and the daily champion data is
  // cleared.
  Fetch("1798761600");  // 2027-01-01 00:00:00
  EXPECT_EQ(data.dayOfYear, 1);
  EXPECT_EQ(data.year, 2027);
  EXPECT_EQ(data.levelsDataBase[0].championQuestionSolvedDay, 0);
  EXPECT_FALSE(data.levelsDataBase[0].championObject.has_value());
  EXPECT_EQ(data.levelsDataBase[1].championQuestionSolvedDay, 7) << "only the current database";
  EXPECT_TRUE(data.levelsDataBase[1].championObject.has_value());

  data.levelsDataBase[0].championQuestionSolvedDay = 3;
  // 78400 seconds after midnight, or 21:46:40, so the stored day still matches and the count of 3
  // stays.
  Fetch("1798840000");  // later the same UTC day
  EXPECT_EQ(data.levelsDataBase[0].championQuestionSolvedDay, 3);
}

TEST_F(NetworkClockTest, ANewDayDuringAQuestionOnlyMarksTheChampionQuiz) {
  // Puts a gameplay screen in the scene. While one exists, a new day must not pull the quiz away
  // from under the question, so it only sets needsToDelete.
  GameplayView::Build(driver.engine().sceneRoot());
  GameData& data = GameData::Instance();
  data.levelsDataBase.resize(1);
  data.levelsDataBase[0].championObject = ChampionObject{};
  Fetch("1798761600");
  ASSERT_TRUE(data.levelsDataBase[0].championObject.has_value());
  EXPECT_TRUE(data.levelsDataBase[0].championObject->needsToDelete);
  // Carries out the removal that was put off.
  GameHelper::CheckDeleteChampion();
  EXPECT_FALSE(data.levelsDataBase[0].championObject.has_value());
}

TEST_F(NetworkClockTest, ResumeFetchesAgainUnlessBackFromAVideo) {
  LocalNotification reminder;
  // A pending reminder, to tell clearing the notices already shown from cancelling the scheduled
  // ones.
  reminder.id = 4;
  driver.platform().notifications.Schedule(reminder);
  http().Answer(kTimeUrl, 200, "1798761600");

  driver.engine().ApplicationPause(true);
  driver.engine().ApplicationPause(false);
  driver.Step();
  EXPECT_EQ(http().CountRequests(kTimeUrl), 0u) << "nothing before the main menu has started";

  // Until this flag is set, a resume does nothing about the time.
  helper->isStartSessionMainMenu = true;
  driver.engine().ApplicationPause(true);
  driver.engine().ApplicationPause(false);
  EXPECT_EQ(driver.platform().notifications.clearShownCalls(), 1) << "the notices already shown go";
  EXPECT_EQ(driver.platform().notifications.scheduled().count(4), 1u)
      << "pending reminders stay scheduled";
  EXPECT_EQ(http().CountRequests(kTimeUrl), 0u) << "the fetch waits for the end of the frame";
  driver.Step();
  EXPECT_EQ(http().CountRequests(kTimeUrl), 1u);
  // The step before sent the request; this one delivers its answer to the listeners.
  driver.Step();
  EXPECT_EQ(told, std::vector<InternetState>{InternetState::yesApi});

  // Serves for one resume: the return from the video skips the request, repeats the last known
  // state to the listeners and clears the flag, so the next resume fetches again.
  helper->pauseFromAds = true;
  driver.engine().ApplicationPause(true);
  driver.engine().ApplicationPause(false);
  driver.Step();
  EXPECT_EQ(http().CountRequests(kTimeUrl), 1u) << "no new request after a video";
  EXPECT_EQ(told.size(), 2u) << "the listeners hear the old time again";
  EXPECT_FALSE(helper->pauseFromAds);
}

TEST_F(NetworkClockTest, FlagsForKnownCodesAndOneEventForTheFirstMissingOne) {
  EXPECT_EQ(helper->GetCountryFlag("FR"), std::optional<std::string>("flags/FR"));
  EXPECT_EQ(helper->GetCountryFlag("GB"), std::optional<std::string>("flags/GB"));
  EXPECT_EQ(helper->GetCountryFlag("WW"), std::optional<std::string>("flags/WW"));
  EXPECT_TRUE(Events().empty());
  // ZZ is the first unknown code and sends the event. The next two are missing as well, fr because
  // codes are case-sensitive, but they add no event.
  EXPECT_EQ(helper->GetCountryFlag("ZZ"), std::nullopt);
  EXPECT_EQ(helper->GetCountryFlag("fr"), std::nullopt);
  EXPECT_EQ(helper->GetCountryFlag(""), std::nullopt);
  ASSERT_EQ(driver.platform().analytics.Events().size(), 1u);
  const auto& event = driver.platform().analytics.Events()[0];
  EXPECT_EQ(event.name, "missing_flag");
  EXPECT_EQ(event.parameters,
            (EventParameters{{"from", "ZZ"}, {"language", "en"}, {"database", "data_en"}}));
}

TEST_F(NetworkClockTest, AFlagTheSiteDoesNotShipIsMissing) {
  // The files are listed in lower case while the flag names use the capital code, and FR is still
  // found.
  PictureCatalog::SetSiteFiles({"flags/fr.png", "flags/ww.png"});
  EXPECT_EQ(helper->GetCountryFlag("FR"), std::optional<std::string>("flags/FR"));
  EXPECT_EQ(helper->GetCountryFlag("GB"), std::nullopt) << "a known code without its file";
  // The list is shared by the whole process, so it is emptied before later tests look up flags.
  PictureCatalog::Clear();
  ASSERT_EQ(driver.platform().analytics.Events().size(), 1u);
  EXPECT_EQ(driver.platform().analytics.Events()[0].parameters.front(),
            (std::pair<std::string, std::string>{"from", "GB"}));
}

TEST(DateTimeOffsetTest, CalendarFieldsAtTheOffset) {
  const DateTimeOffset newYearUtc{1798761600, 0};
  EXPECT_EQ(newYearUtc.Year(), 2027);
  EXPECT_EQ(newYearUtc.DayOfYear(), 1);
  const DateTimeOffset lastOfLeapYear{1735603200, 0};  // 2024-12-31
  EXPECT_EQ(lastOfLeapYear.DayOfYear(), 366);
  EXPECT_EQ(lastOfLeapYear.Month(), 12);
  EXPECT_EQ(lastOfLeapYear.Day(), 31);
  // Seen from UTC-1 the same moment is still the day before.
  const DateTimeOffset west{1798761600, -3600};
  EXPECT_EQ(west.Year(), 2026);
  EXPECT_EQ(west.DayOfYear(), 365);
  EXPECT_EQ(west.SecondsOfDay(), 23 * 3600);
  // One second before 1970. The day has to be rounded down, as rounding towards zero would put it
  // on 1 January 1970.
  const DateTimeOffset beforeEpoch{-1, 0};
  EXPECT_EQ(beforeEpoch.Year(), 1969);
  EXPECT_EQ(beforeEpoch.DayOfYear(), 365);
}

TEST(DateTimeOffsetTest, DeviceNowCarriesTheDevicesOffset) {
  TestDriver driver;
  driver.platform().clock.SetNowUnixSeconds(1798761600);
  driver.platform().clock.SetUtcOffsetSeconds(7200);
  const DateTimeOffset now = Utilities::GetDateTimeNow();
  EXPECT_EQ(now.unixSeconds, 1798761600);
  EXPECT_EQ(now.offsetSeconds, 7200);
  // The moment is midnight UTC, so at two hours east the local day is already 7200 seconds old,
  // while unixSeconds does not change with the offset.
  EXPECT_EQ(now.SecondsOfDay(), 7200);
}

}  // namespace
}  // namespace marbleth
