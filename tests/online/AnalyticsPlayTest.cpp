#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/PopUpOutOfHearts.h"
#include "online/GameHelper.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/MainMenuView.h"
#include "progression/PopUpManager.h"
#include "rewards/AdNetworkController.h"
#include "rewards/AdsManager.h"
#include "rewards/LuckyWheelController.h"
#include "tests/core/MenuLevelFixture.h"

namespace marbleth {
namespace {

struct Sent {
  std::string name;
  EventParameters parameters;
};

// The tail of every event here: French interface, English content.
const EventParameters kTail = {{"language", "fr"}, {"database", "data_en"}};

// Parameters are compared in order, and these two come last. kCases calls this while it is being
// initialised, so kTail has to stay defined above it.
EventParameters Tail(EventParameters parameters = {}) {
  parameters.insert(parameters.end(), kTail.begin(), kTail.end());
  return parameters;
}

// Declared ahead because PlayCase's action takes the fixture, while the fixture takes PlayCase as
// its parameter.
class AnalyticsPlayTest;

struct PlayCase {
  const char* name;
  std::function<void(AnalyticsPlayTest&)> play;
  std::vector<Sent> expected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

// The real main menu with the question screen, the wheel and the ad
// network, one moment of play per case, and the events that moment sends.
class AnalyticsPlayTest : public MenuLevelFixture<::testing::TestWithParam<PlayCase>> {
 public:
  static constexpr int64_t kDeviceNow = 1767268800;  // 2026-01-01 12:00 UTC

  void SetUp() override {
    MenuLevelFixture::SetUp();
    // This counter is static, so a value left by an earlier test would carry over.
    AdsManager::rewardedNotWorkCount = 0;
    driver.platform().clock.SetNowUnixSeconds(kDeviceNow);
    GameData& data = GameData::Instance();
    // These two indexes produce the fr and data_en of kTail; change them together.
    data.currentLanguage = 1;
    data.currentDataBase = 0;
    data.coins = 500;
    LevelProgress level = CatAndDogLevel(GameConsts::LIFE_NUM_VIP);
    LevelProgress locked;
    locked.levelNum = 2;
    locked.levelState = LevelState::locked;
    locked.starAmount = 5;
    // Reuses the first question of level 1 so that level 2 isn't empty.
    locked.levels = {level.levels[0]};
    data.levelsDataBase[0].levelProgresses = {level, locked};
    // One short of five on both totals: solving CAT makes 4 + 1 = 5, which gives the event its
    // count of 5, sends gain_5_stars and reaches level 2's starAmount of 5.
    data.levelsDataBase[0].stars = 4;
    data.levelsDataBase[0].questionSolved = 4;

    LoadMenu();
    // A failed ASSERT inside LoadMenu returns only from LoadMenu, so SetUp has to stop here
    // itself.
    if (HasFatalFailure()) return;
    AdNetworkController::instance->Initialize();
    driver.StepFrames(3);
    // The network clock, as after a fetch.
    GameHelper* helper = GameHelper::Instance();
    helper->internetState = InternetState::yesApi;
    helper->currentDate = {kDeviceNow, 0};
    helper->deltaDistance = kDeviceNow;
    // Comes last so that events sent while loading don't count towards a case.
    driver.platform().analytics.Clear();
  }

  // Past the solve the menu moves on to level 2.
  void OpenQuestion(int question) {
    // This pointer leads into the levelProgresses vector, which must not be resized while the menu
    // holds it.
    menu->nextUnlockedLevel = &Utilities::GetCurrentDataBase()->levelProgresses[1];
    MenuLevelFixture::OpenQuestion(question);
  }

  void OpenWheel() {
    menu->GoToScreen(Screens::luckyWheel);
    driver.Advance(MainMenuView::kFadeSeconds + 0.05);
    ASSERT_NE(LuckyWheelController::instance, nullptr);
  }
};

TEST_P(AnalyticsPlayTest, SendsExactlyTheEventsOfTheMoment) {
  const PlayCase& c = GetParam();
  c.play(*this);
  // The action is a separate function, so a failed ASSERT there doesn't end this test. Comparing
  // the events of a half-played moment would only add misleading failures.
  if (HasFatalFailure()) return;
  const auto& events = driver.platform().analytics.Events();
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.name);
  std::vector<std::string> expectedNames;
  for (const Sent& e : c.expected) expectedNames.push_back(e.name);
  // Has to be fatal: equal name lists also have equal lengths, which keeps expected[i] in range
  // below.
  ASSERT_EQ(names, expectedNames);
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].parameters, c.expected[i].parameters) << events[i].name;
  }
}

const PlayCase kCases[] = {
    {"SolveReachingFiveStarsAndUnlockingLevelTwo",
     [](AnalyticsPlayTest& t) {
       t.OpenQuestion(0);
       t.Press("CAT");
       t.driver.Advance(1.0);
       EXPECT_TRUE(t.Question(0, 0).isDone);
       EXPECT_NE(Utilities::GetCurrentDataBase()->levelProgresses[1].levelState,
                 LevelState::locked);
     },
     {{"finish_question", Tail({{"count", "5"}, {"answer", "CAT"}})}, {"gain_5_stars", Tail()}}},
    {"SolveOffTheMilestones",
     [](AnalyticsPlayTest& t) {
       // From 5 the solve makes 6 stars, past the five-star mark, so finish_question is the only
       // event.
       Utilities::GetCurrentDataBase()->stars = 5;
       Utilities::GetCurrentDataBase()->questionSolved = 5;
       t.OpenQuestion(1);
       t.Press("DOG");
       t.driver.Advance(1.0);
     },
     {{"finish_question", Tail({{"count", "6"}, {"answer", "DOG"}})}}},
    {"ThePresentDoubledByAVideo",
     [](AnalyticsPlayTest& t) {
       Utilities::GetCurrentDataBase()->stars = 7;
       Utilities::GetCurrentDataBase()->questionSolved = 5;  // the solve makes 6: a present
       t.OpenQuestion(0);
       t.Press("CAT");
       t.driver.Advance(10.5);  // the star, the bar, the present, the claim buttons
       ASSERT_TRUE(t.driver.Tap(Gameplay::Instance->claimButton));
       t.driver.StepFrames(3);
     },
     {{"finish_question", Tail({{"count", "6"}, {"answer", "CAT"}})},
      {"admob_rewarded_finish", Tail({{"from", "gameplay"}})},
      {"first_rewarded", Tail()}}},
    {"LastHeartLostOnceWhileTheQuestionIsShown",
     [](AnalyticsPlayTest& t) {
       t.Question(0, 0).lifeNum = 1;
       t.OpenQuestion(0);
       t.Press("XYZ");
       t.driver.Advance(1.5);
       EXPECT_EQ(t.Question(0, 0).lifeNum, 0);
       // The next press finds no heart: the pop-up, and no second event.
       t.driver.Tap(keyboard_taps::FreeKey(*Gameplay::Instance, "C")->node());
       t.driver.Step();
       EXPECT_TRUE(t.menu->isOutOfHeartsOpen);
     },
     {{"failed_in_5_tries", Tail({{"answer", "CAT"}})}}},
    {"AHintSendsNothing",
     [](AnalyticsPlayTest& t) {
       t.OpenQuestion(0);
       ASSERT_TRUE(t.driver.Tap(Gameplay::Instance->hintButton));
       t.driver.Advance(0.5);
       // Shows that the hint was really used; otherwise a tap that did nothing would also match
       // the empty list.
       EXPECT_EQ(GameData::Instance().totalHintUsed, 1);
     },
     {}},
    {"AHeartForAVideo",
     [](AnalyticsPlayTest& t) {
       t.Question(0, 0).lifeNum = 0;
       t.OpenQuestion(0);
       t.driver.Tap(keyboard_taps::FreeKey(*Gameplay::Instance, "C")->node());
       t.driver.Step();
       ASSERT_NE(PopUpOutOfHearts::Instance, nullptr);
       ASSERT_TRUE(t.driver.Tap(PopUpOutOfHearts::Instance->videoButton));
       t.driver.StepFrames(3);
       EXPECT_EQ(t.Question(0, 0).lifeNum, 1);
     },
     {{"admob_rewarded_finish", Tail({{"from", "heart_popup"}})}, {"first_rewarded", Tail()}}},
    {"TheFirstSpinThenASpinForAVideo",
     [](AnalyticsPlayTest& t) {
       t.OpenWheel();
       ASSERT_TRUE(t.driver.Tap("turnButton"));
       // The first spin has to end, within 6 seconds at most, before the button is tapped again.
       ASSERT_TRUE(
           t.driver.StepUntil([] { return !LuckyWheelController::instance->isStarted; }, 6.0));
       t.driver.Step();
       ASSERT_TRUE(t.driver.Tap("turnButton"));  // the video variant
       t.driver.StepFrames(3);
       t.driver.Advance(1.0);
       // Three taps make two spins: the second tap played the video that pays for this one. That
       // is why the rewarded events stand between the two spin_wheel events.
       ASSERT_TRUE(t.driver.Tap("turnButton"));
       EXPECT_EQ(GameData::Instance().totalSpins, 2);
     },
     {{"first_spin", Tail()},
      {"spin_wheel", Tail({{"count", "1"}})},
      {"admob_rewarded_finish", Tail({{"from", "wheel"}})},
      {"first_rewarded", Tail()},
      {"spin_wheel", Tail({{"count", "2"}})}}},
    {"AVideoOfTheWatchVideoPopUp",
     [](AnalyticsPlayTest& t) {
       PopUpManager::Instance->OpenWatchVideo();
       t.driver.Advance(0.3);
       ASSERT_TRUE(t.driver.Tap("watchButton"));
       t.driver.StepFrames(3);
     },
     {{"admob_rewarded_finish", Tail({{"from", "video_popup"}})}, {"first_rewarded", Tail()}}},
};

INSTANTIATE_TEST_SUITE_P(Moments, AnalyticsPlayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace marbleth
