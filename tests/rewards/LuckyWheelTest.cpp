#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "online/GameHelper.h"
#include "progression/LevelsScreenView.h"
#include "rewards/AdNetworkController.h"
#include "rewards/LuckyWheelButton.h"
#include "rewards/LuckyWheelController.h"
#include "rewards/LuckyWheelNotification.h"
#include "rewards/WheelSpin.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

// The wheel screen in the main menu. The device clock stands at
// 2026-01-01 12:00 UTC; the network clock, when set, a year later.
class LuckyWheelTest : public MainMenuFixture {
 protected:
  static constexpr int64_t kDeviceNow = 1767268800;   // 2026-01-01 12:00 UTC
  static constexpr int64_t kNetworkNow = 1798804800;  // 2027-01-01 12:00 UTC

  void SetUp() override {
    MainMenuFixture::SetUp();
    driver.platform().clock.SetNowUnixSeconds(kDeviceNow);
    LoadMenu();
    helper = GameHelper::Instance();
    ASSERT_NE(helper, nullptr);
  }

  // Stores the network time together with the device time of the same moment. After a jump of the
  // device clock it has to be called again to pair the two anew.
  void SetNetworkTime(int64_t networkNow) {
    helper->internetState = InternetState::yesApi;
    helper->currentDate = {networkNow, 0};
    helper->deltaDistance = DeviceNow();
  }

  // Also sets the wheel member, which is null until then; FinishTurn and direct reads of the
  // controller depend on it.
  void OpenWheel() {
    menu->GoToScreen(Screens::luckyWheel);
    driver.Advance(MainMenuView::kFadeSeconds + 0.05);  // the fade takes the taps meanwhile
    wheel = LuckyWheelController::instance;
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(driver.IsShown("LuckyWheel"));
  }

  // Lets a turn run to its award.
  void FinishTurn() {
    // The controller clears isStarted when it awards the piece. Six seconds leave some room above
    // a turn, which takes about five.
    ASSERT_TRUE(driver.StepUntil([this] { return !wheel->isStarted; }, 6.0));
    driver.Step();  // the countdown sets itself up at the end of the award's frame
  }

  int Count(const std::string& event) {
    const auto names = driver.platform().analytics.Names();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }

  int64_t DeviceNow() { return driver.platform().clock.NowUnixSeconds(); }
  RecordingAds& ads() { return driver.platform().ads; }
  RecordingNotifications& notifications() { return driver.platform().notifications; }

  // What the header says for a prize: its amount, or the refill label.
  static std::string HeaderTextFor(const PieceFeatures& prize) {
    return prize.rewardCategory == RewardEnum::life ? "REFILL "
                                                    : std::to_string(prize.originalReward);
  }

  // Works out the winning piece from the angle the turn will end on. As finalAngle is known once
  // the turn starts, a test that did not choose the piece can predict the award before the wheel
  // stops. The angle must map to a piece, because the result is dereferenced unchecked.
  static int PieceAt(float finalAngle) {
    return *WheelSpin::PieceForAngle(WheelSpin::kSectorAngles, WheelSpin::RestAngle(finalAngle));
  }

  GameHelper* helper = nullptr;
  LuckyWheelController* wheel = nullptr;
};

TEST_F(LuckyWheelTest, ANewPlayerSpinsOnceAndTheControlTurnsIntoTheVideoVariant) {
  SetNetworkTime(kNetworkNow);
  OpenWheel();
  GameData& data = GameData::Instance();
  EXPECT_TRUE(driver.IsShown("spinButton"));
  EXPECT_FALSE(driver.IsShown("videoSpin"));
  EXPECT_EQ(driver.TextOf("spinTextButton"), "SPIN");
  EXPECT_EQ(driver.FindAll("Piece 8").size(), 1u);

  const int64_t device = DeviceNow();
  ASSERT_TRUE(driver.Tap("turnButton"));
  EXPECT_FALSE(data.isSpinAvailable);
  EXPECT_NEAR(static_cast<double>(data.spinAvailableUnixTime), kNetworkNow + 14400, 1);
  EXPECT_NEAR(static_cast<double>(data.spinAvailableLocalTime), device + 14400, 1);
  EXPECT_EQ(data.totalSpins, 1);
  EXPECT_EQ(Count("first_spin"), 1);
  const auto& events = driver.platform().analytics.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "spin_wheel");
  EXPECT_EQ(events.back().parameters.front(), (std::pair<std::string, std::string>{"count", "1"}));

  const auto& scheduled = notifications().scheduled();
  ASSERT_EQ(scheduled.count(LuckyWheelNotification::kWheelId), 1u);
  const LocalNotification& notice = scheduled.at(LuckyWheelNotification::kWheelId);
  EXPECT_EQ(notice.data, "wheel");
  EXPECT_NEAR(static_cast<double>(notice.fireTimeLocalUnix), device + 14400, 1);
  EXPECT_FALSE(notice.title.empty());

  // While it turns, nothing takes a tap, the header's back button included.
  EXPECT_TRUE(wheel->isStarted);
  EXPECT_TRUE(driver.IsShown("imageBlock"));
  EXPECT_FALSE(driver.Tap("backButton"));
  EXPECT_FALSE(driver.Tap("turnButton"));

  const int piece = PieceAt(wheel->finalAngle);
  const int coinsBefore = data.coins;
  FinishTurn();
  EXPECT_EQ(wheel->rewardIndex, piece);
  const PieceFeatures& prize = wheel->PiecesOfWheel[static_cast<size_t>(piece)];
  EXPECT_EQ(data.coins,
            coinsBefore + (prize.rewardCategory == RewardEnum::Coins ? prize.originalReward : 0));
  EXPECT_FALSE(driver.IsShown("imageBlock"));
  EXPECT_TRUE(driver.IsShown("watchVideoButton"));
  EXPECT_TRUE(driver.IsShown("videoSpin"));
  EXPECT_FALSE(driver.IsShown("spinButton"));
  EXPECT_EQ(driver.TextOf("luckyspin_Spin"), "SPIN") << "the video variant's label";
  EXPECT_TRUE(driver.IsShown("rewardImageHeader")) << "the header shows from the first spin on";
  EXPECT_EQ(driver.TextOf("rewardTextHeader"), HeaderTextFor(prize));

  // The countdown runs on the network clock, five seconds into the interval.
  const std::string shown = driver.TextOf("wheelTimer");
  EXPECT_EQ(shown.substr(0, 7), "03:59:5") << shown;
  driver.Advance(1.0);
  EXPECT_NE(driver.TextOf("wheelTimer"), shown);
}

TEST_F(LuckyWheelTest, OfflineASpinOpensNoInternetAndChangesNothing) {
  OpenWheel();
  const size_t asked = driver.platform().http.CountRequests("http://marbleth.test/get_time");
  ASSERT_TRUE(driver.Tap("turnButton"));
  // The network is asked again before the spin is refused.
  EXPECT_EQ(driver.platform().http.CountRequests("http://marbleth.test/get_time"), asked + 1);
  EXPECT_TRUE(driver.StepUntil([this] { return driver.Find("PopUpNoInternet") != nullptr; }, 1.0));
  const GameData& data = GameData::Instance();
  EXPECT_TRUE(data.isSpinAvailable);
  EXPECT_EQ(data.totalSpins, 0);
  EXPECT_EQ(data.spinAvailableLocalTime, 0);
  EXPECT_FALSE(wheel->isStarted);
  EXPECT_TRUE(notifications().scheduled().empty());
}

TEST_F(LuckyWheelTest, WithoutTheTimeServiceTheCountdownRunsOnTheDeviceClock) {
  // The value is used as seconds despite its name. With 8, the turn takes about five of them and
  // the countdown below starts at 00:00:03.
  FireStoreData::Instance().spinHoursInterval = 8;
  // Internet is there but the time service gave no answer, so a spin is allowed and only the
  // device target is kept.
  helper->internetState = InternetState::noApiYeaInternet;
  OpenWheel();
  ASSERT_TRUE(driver.Tap("turnButton"));
  const GameData& data = GameData::Instance();
  EXPECT_EQ(data.spinAvailableUnixTime, 0) << "no trusted time: the network target is cleared";
  EXPECT_NE(data.spinAvailableLocalTime, 0);
  FinishTurn();
  EXPECT_EQ(driver.TextOf("wheelTimer"), "00:00:03");
  // Three seconds are left, so a limit of 4 is enough for the countdown to run out by itself.
  ASSERT_TRUE(driver.StepUntil([&] { return data.isSpinAvailable; }, 4.0));
  driver.Step();
  EXPECT_TRUE(driver.IsShown("spinButton")) << "the timer's getSpin brings the spin control back";
  EXPECT_FALSE(driver.IsShown("videoSpin"));
}

TEST_F(LuckyWheelTest, TheCountdownFollowsTheNetworkClockNotTheDeviceClock) {
  // One hour in seconds. After the turn about 00:59:55 remains, and the prefix 00:5 accepts any
  // value from 50 to 59 minutes.
  FireStoreData::Instance().spinHoursInterval = 3600;
  SetNetworkTime(kNetworkNow);
  OpenWheel();
  ASSERT_TRUE(driver.Tap("turnButton"));
  FinishTurn();
  GameData& data = GameData::Instance();
  EXPECT_EQ(driver.TextOf("wheelTimer").substr(0, 4), "00:5");

  // A device clock moved forward and a network that says otherwise: the
  // network wins.
  driver.platform().clock.AdvanceSeconds(7200);
  // The device clock is now two hours on, past its own one-hour target, while the network clock
  // says only 60 s have gone by. About 59 minutes must remain; a countdown on the device clock
  // would have freed the spin.
  SetNetworkTime(kNetworkNow + 60);
  // Raises the event that a newly fetched time would raise, which makes the wheel compare its
  // target with the new time.
  helper->takeInternetTime.Invoke();
  driver.Step();
  EXPECT_FALSE(data.isSpinAvailable);
  EXPECT_EQ(driver.TextOf("wheelTimer").substr(0, 4), "00:5");

  // The network clock passing the target frees the spin at once.
  SetNetworkTime(kNetworkNow + 3601);
  helper->takeInternetTime.Invoke();
  driver.Step();
  EXPECT_TRUE(data.isSpinAvailable);
  EXPECT_TRUE(driver.IsShown("spinButton"));
}

TEST_F(LuckyWheelTest, AVideoGrantsASpinAndTheNextSpinMovesBothTargets) {
  SetNetworkTime(kNetworkNow);
  // The video has to be loaded before the free spin is gone, because the second tap plays it
  // straight away.
  AdNetworkController::instance->Initialize();
  driver.StepFrames(3);
  OpenWheel();
  GameData& data = GameData::Instance();
  ASSERT_TRUE(driver.Tap("turnButton"));
  FinishTurn();
  // Kept to show that watching the video leaves both targets alone, while the turn it pays for
  // moves them.
  const int64_t unixTarget = data.spinAvailableUnixTime;
  const int64_t localTarget = data.spinAvailableLocalTime;

  ASSERT_TRUE(driver.Tap("turnButton"));  // the video variant
  EXPECT_EQ(ads().shown(), std::vector<AdKind>{AdKind::Rewarded});
  driver.StepFrames(2);
  EXPECT_TRUE(data.isSpinAvailable);
  EXPECT_EQ(data.spinAvailableUnixTime, unixTarget) << "the countdown is left alone";
  EXPECT_EQ(data.spinAvailableLocalTime, localTarget);
  EXPECT_EQ(Count("admob_rewarded_finish"), 1);
  EXPECT_TRUE(driver.IsShown("spinButton"));
  EXPECT_FALSE(wheel->isStarted) << "the video grants a spin; the player turns it";

  driver.Advance(1.0);  // the video button's lock, and a later moment
  // The first spin has already cancelled notifications. Remembering the length lets the check
  // below look only at those cancelled by the second spin.
  const size_t cancelsBefore = notifications().cancelledData().size();
  ASSERT_TRUE(driver.Tap("turnButton"));
  EXPECT_GT(data.spinAvailableUnixTime, unixTarget);
  EXPECT_GT(data.spinAvailableLocalTime, localTarget);
  const std::vector<std::string> cancels(notifications().cancelledData().begin() + cancelsBefore,
                                         notifications().cancelledData().end());
  // The order counts as well: the forgotten-wheel reminder is cancelled first, then the wheel
  // notice, before the new notice is scheduled with the moved target.
  EXPECT_EQ(cancels, (std::vector<std::string>{LuckyWheelNotification::kForgotWheelData,
                                               LuckyWheelNotification::kWheelData}));
  EXPECT_EQ(notifications().scheduled().at(LuckyWheelNotification::kWheelId).fireTimeLocalUnix,
            data.spinAvailableLocalTime);
  EXPECT_EQ(data.totalSpins, 2);
}

TEST_F(LuckyWheelTest, AVideoClosedEarlyGrantsNoSpin) {
  SetNetworkTime(kNetworkNow);
  AdNetworkController::instance->Initialize();
  driver.StepFrames(3);
  OpenWheel();
  ASSERT_TRUE(driver.Tap("turnButton"));
  FinishTurn();
  ads().SetRewarding(false);
  // This plays a video that closes without being earned. No spin is granted, no finish event is
  // logged, and the control stays on the video variant.
  ASSERT_TRUE(driver.Tap("turnButton"));
  driver.StepFrames(3);
  EXPECT_FALSE(GameData::Instance().isSpinAvailable);
  EXPECT_EQ(Count("admob_rewarded_finish"), 0);
  EXPECT_TRUE(driver.IsShown("watchVideoButton"));
}

TEST_F(LuckyWheelTest, ThePointerTheCreditAndTheHeaderAllNameTheSamePiece) {
  OpenWheel();
  GameData& data = GameData::Instance();
  Node* turning = driver.Find("wheel");
  for (int k = 0; k < WheelSpin::kPieceCount; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    const int coinsBefore = data.coins;
    wheel->Spin(k, WheelSpin::kMinTurns + k % 3, k % 3);
    FinishTurn();
    EXPECT_EQ(wheel->rewardIndex, k);
    EXPECT_FLOAT_EQ(turning->rotation(), wheel->finalAngle) << "at rest on the target";
    // Piece k stands 45k degrees round the wheel; the pointer is where piece
    // 0 points after a quarter turn clockwise.
    const float world = std::fmod(45.f * k + turning->rotation() + 3600.f, 360.f);
    EXPECT_NEAR(world, 270.f, 0.01);
    const PieceFeatures& prize = wheel->PiecesOfWheel[static_cast<size_t>(k)];
    EXPECT_EQ(data.coins - coinsBefore,
              prize.rewardCategory == RewardEnum::Coins ? prize.originalReward : 0);
    EXPECT_TRUE(driver.IsShown("rewardTextHeader"));
    EXPECT_EQ(driver.TextOf("rewardTextHeader"), HeaderTextFor(prize));
    EXPECT_NE(driver.TextOf("rewardImageHeader").find(prize.rewardIcon), std::string::npos);
  }
}

TEST_F(LuckyWheelTest, TheHeartPieceRefillsEveryQuestionOfTheDatabase) {
  GameData& data = GameData::Instance();
  LevelsDataBase db;
  db.dataBase = data.currentDataBase;
  // A question with one life left and a refill pending on both clocks, so the test can see the
  // lives and both times change.
  QuestionProgress tired;
  tired.lifeNum = 1;
  tired.timeNextLifeURL = kNetworkNow + 100;
  tired.timeNextLifeLocal = kDeviceNow + 100;
  LevelProgress level;
  level.levels = {tired, tired};
  db.levelProgresses = {level, level};
  db.championObject = ChampionObject{};
  db.championObject->levelProgress = level;
  // Replaces the databases before the wheel opens. The champion object holds a level of its own,
  // outside levelProgresses, and the refill has to reach that one too.
  data.levelsDataBase = {db};
  data.heartNotificationObjects = {{1, 2, kDeviceNow + 100, true}};
  // Scheduled by hand to stand for the pending hearts notice; with all lives full it must be
  // cancelled.
  notifications().Schedule({LuckyWheelNotification::kHeartsId, "t", "b", "hearts", kDeviceNow});

  OpenWheel();
  // Searches by category so that the test does not depend on where the piece sits. The wheel must
  // hold a life piece, because nothing else ends the loop.
  int life = 0;
  while (wheel->PiecesOfWheel[static_cast<size_t>(life)].rewardCategory != RewardEnum::life) ++life;
  const int coins = data.coins;
  wheel->Spin(life, 5, 0);
  FinishTurn();
  LevelsDataBase& after = data.levelsDataBase.front();
  std::vector<QuestionProgress*> questions;
  for (LevelProgress& l : after.levelProgresses)
    for (QuestionProgress& q : l.levels) questions.push_back(&q);
  for (QuestionProgress& q : after.championObject->levelProgress->levels) questions.push_back(&q);
  // Two levels of two questions plus two in the champion level make six. The count guards against
  // a loop that checks nothing.
  ASSERT_EQ(questions.size(), 6u);
  for (QuestionProgress* q : questions) {
    EXPECT_EQ(q->lifeNum, 8);
    EXPECT_EQ(q->timeNextLifeURL, 0);
    EXPECT_EQ(q->timeNextLifeLocal, 0);
  }
  EXPECT_TRUE(data.heartNotificationObjects.empty());
  EXPECT_EQ(notifications().scheduled().count(LuckyWheelNotification::kHeartsId), 0u);
  EXPECT_EQ(data.coins, coins);
}

TEST_F(LuckyWheelTest, LeavingTheScreenMidTurnStillAwardsThePiece) {
  SetNetworkTime(kNetworkNow);
  menu->GoToScreen(Screens::gamePlay);
  driver.Advance(MainMenuView::kFadeSeconds + 0.05);
  OpenWheel();
  ASSERT_TRUE(driver.Tap("turnButton"));
  const int piece = PieceAt(wheel->finalAngle);
  driver.Advance(1.0);
  driver.PressKey("Escape");  // the browser's back gesture
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
  EXPECT_FALSE(wheel->isStarted);
  EXPECT_EQ(wheel->rewardIndex, piece);
  EXPECT_FLOAT_EQ(driver.Find("wheel")->rotation(), wheel->finalAngle)
      << "the pointer shows the piece awarded, not where the turn was cut short";
  EXPECT_EQ(driver.TextOf("rewardTextHeader"),
            HeaderTextFor(wheel->PiecesOfWheel[static_cast<size_t>(piece)]));
  EXPECT_FALSE(wheel->imageBlock->ActiveSelf());
}

TEST_F(LuckyWheelTest, TheMenuButtonShowsTheBadgeOrTheCountdownAndOpensTheWheel) {
  SetNetworkTime(kNetworkNow);
  ASSERT_TRUE(driver.IsShown("menuWheelButton"));
  EXPECT_TRUE(driver.IsShown("spinObj"));
  EXPECT_EQ(driver.TextOf("menuWheelSpinText"), "SPIN");
  EXPECT_EQ(driver.TextOf("menuWheelTimerText"), "");

  ASSERT_TRUE(driver.Tap("menuWheelButton"));
  driver.Advance(MainMenuView::kFadeSeconds + 0.05);
  EXPECT_EQ(menu->screen(), Screens::luckyWheel);
  EXPECT_FALSE(driver.IsShown("menuWheelButton")) << "only the level map's bar holds it";
  // The wheel was opened through the menu button and not through OpenWheel, so the member that
  // FinishTurn reads is set here.
  wheel = LuckyWheelController::instance;
  ASSERT_TRUE(driver.Tap("turnButton"));
  FinishTurn();
  menu->BackClick();
  driver.StepFrames(2);
  EXPECT_EQ(menu->screen(), Screens::levels);
  EXPECT_FALSE(driver.IsShown("spinObj"));
  // Four hours less the turn and the way back leave a little under 03:59:55; the prefix accepts
  // 03:50 to 03:59.
  EXPECT_EQ(driver.TextOf("menuWheelTimerText").substr(0, 4), "03:5");
}

// Uses its own driver instead of the fixture, because the level map's templates must be registered
// before the scene is built. The shared GameData and FireStoreData are therefore reset by hand, at
// the start for a known state and at the end so that nothing carries over to other tests.
TEST(LuckyWheelEntryTest, TheLevelMapsOwnWheelEntryCarriesTheBadge) {
  GameData::ResetForTests();
  FireStoreData::ResetForTests();
  TestDriver driver;
  LevelsScreenView::RegisterTemplates();
  driver.engine().RegisterScene(2, &MainMenuView::BuildScene);
  driver.engine().LoadSceneAsync(2);
  driver.StepFrames(2);
  EXPECT_EQ(driver.Find("menuWheelButton"), nullptr) << "no second wheel button";
  Node* entry = driver.Find("luckyWheelEntry");
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry->GetBehaviour<LuckyWheelButton>(), nullptr);
  EXPECT_TRUE(driver.IsShown("spinObj"));
  // The entry reads the flag when it becomes active, so it is switched off and on after the change
  // to make the badge follow.
  GameData::Instance().isSpinAvailable = false;
  entry->SetActive(false);
  entry->SetActive(true);
  EXPECT_FALSE(driver.IsShown("spinObj"));
  GameData::ResetForTests();
  FireStoreData::ResetForTests();
}

}  // namespace
}  // namespace marbleth
