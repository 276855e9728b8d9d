#include "core/LifeTimerController.h"
#include "core/PopUpOutOfHearts.h"
#include "presentation/Languagecontroller.h"
#include "tests/core/GameplayFixture.h"

namespace marbleth {
namespace {

using Refill = LifeTimerController::Refill;

TEST(LifeTimerControllerTest, HeartsDueGrantsOnePerIntervalPastTheMoment) {
  constexpr int64_t R = 3599;
  constexpr int64_t M = 1'800'000'000;
  struct Case {
    const char* name;
    int hearts;
    int64_t now;
    Refill expected;
  };
  const Case cases[] = {
      {"before the moment", 7, M - 10, {7, M}},
      {"at the moment", 6, M, {7, M + R}},
      {"at the moment, last heart", 7, M, {8, 0}},
      {"1.5 intervals late with 2", 2, M + R * 3 / 2, {4, M + 2 * R}},
      {"3.5 intervals late with 5: capped", 5, M + R * 7 / 2, {8, 0}},
      {"days away with none", 0, M + 100 * R, {8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LifeTimerController::HeartsDue(c.hearts, M, c.now, R), c.expected);
  }
}

TEST(LifeTimerControllerTest, RemainingTimeShowsMinutesAndSecondsAndHoursFromAnHourOn) {
  const std::pair<int64_t, const char*> cases[] = {
      {3599, "59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"},         {65, "01:05"},
      {0, "00:00"},    {-4, "00:00"},      {26 * 3600 + 1, "26:00:01"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(LifeTimerController::FormatTime(seconds), text) << seconds;
  }
}

class HeartsTest : public GameplayFixture {
 protected:
  static constexpr int64_t kNetworkStart = 1'900'000'000;

  int64_t DeviceNow() { return driver_.platform().clock.NowUnixSeconds(); }
  int64_t R() { return FireStoreData::Instance().minToHeartsRefill; }
  std::string Countdown() { return gameplay_->vipLifeTimer->timer->text(); }
  bool CountdownShown() { return gameplay_->vipLifeTimer->timer->node()->ActiveInHierarchy(); }

  void WrongTry() {
    Press("XYZ");
    driver_.Advance(1.05);
  }
};

TEST_F(HeartsTest, AWrongTryStartsTheRefillOnTheClocksThatAreKnown) {
  struct Case {
    const char* name;
    int state;
    bool networkMoment;
    std::string countdown;
  };
  const Case cases[] = {
      {"network time", GameplayStubs::kYesApi, true, "59:59"},
      {"time service down", GameplayStubs::kNoApiYeaInternet, false, "59:59"},
      {"offline", GameplayStubs::kNoInternet, false,
       Languagecontroller::Lookup(Languagecontroller::no_internet_title)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question("CAT", "CATXYZQRSW")});
    GameplayStubs::internetState = c.state;
    if (c.state == GameplayStubs::kYesApi) GameplayStubs::SetNetworkTime(kNetworkStart);
    Enter();
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(driver_.IsShown("vipLifeFull"));
    EXPECT_EQ(driver_.TextOf("viplifeNum"), "8");

    WrongTry();
    const QuestionProgress& q = Shown();
    EXPECT_EQ(q.lifeNum, 7);
    EXPECT_FLOAT_EQ(gameplay_->vipLifeFill->fillAmount(), 0.875f);
    EXPECT_EQ(driver_.TextOf("viplifeNum"), "7");
    EXPECT_TRUE(CountdownShown());
    EXPECT_TRUE(driver_.IsShown("hearts_next_life_vip"));
    EXPECT_FALSE(driver_.IsShown("vipLifeFull"));
    EXPECT_EQ(Countdown(), c.countdown);
    if (c.networkMoment) {
      EXPECT_NEAR(static_cast<double>(q.timeNextLifeURL),
                  static_cast<double>(GameplayStubs::NetworkNow() + R()), 2.0);
    } else {
      EXPECT_EQ(q.timeNextLifeURL, 0);
    }
    EXPECT_NEAR(static_cast<double>(q.timeNextLifeLocal), static_cast<double>(DeviceNow() + R()),
                2.0);

    // A second wrong try in the same visit leaves the moment where it was.
    const int64_t moment = q.timeNextLifeLocal;
    driver_.Advance(2);
    Press("QRS");
    driver_.Advance(1.05);
    EXPECT_EQ(q.lifeNum, 6);
    EXPECT_EQ(q.timeNextLifeLocal, moment);
  }
}

TEST_F(HeartsTest, CountdownTicksWithFrameTimeAndBringsTheHeart) {
  FireStoreData::Instance().minToHeartsRefill = 5;
  GameplayStubs::internetState = GameplayStubs::kNoApiYeaInternet;
  AddLevel({Question("CAT", "CATXYZQRSW")});
  Enter();
  WrongTry();
  EXPECT_EQ(Countdown(), "00:05");
  driver_.Advance(2.0);
  EXPECT_EQ(Countdown(), "00:03");
  driver_.Advance(4.5);
  EXPECT_EQ(Shown().lifeNum, 8);
  EXPECT_EQ(Shown().timeNextLifeLocal, 0);
  EXPECT_EQ(Shown().timeNextLifeURL, 0);
  EXPECT_FALSE(CountdownShown());
  EXPECT_TRUE(driver_.IsShown("vipLifeFull"));
}

TEST_F(HeartsTest, MovingTheDeviceClockForwardBringsNoHeartWhileNetworkTimeIsKnown) {
  struct Case {
    const char* name;
    int state;
    int heartsAfter;
  };
  const Case cases[] = {
      {"network time known", GameplayStubs::kYesApi, 7},
      {"device clock only", GameplayStubs::kNoApiYeaInternet, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question("CAT", "CATXYZQRSW")});
    GameplayStubs::internetState = c.state;
    GameplayStubs::SetNetworkTime(kNetworkStart);
    GameplayStubs::internetState = c.state;
    Enter();
    WrongTry();
    ASSERT_EQ(Shown().lifeNum, 7);

    // The player moves the clock two intervals ahead; on the way back the
    // time is fetched again and tells the true time, a minute later.
    driver_.platform().clock.AdvanceSeconds(static_cast<double>(2 * R()));
    if (c.state == GameplayStubs::kYesApi) GameplayStubs::SetNetworkTime(kNetworkStart + 60);
    GameplayStubs::RaiseTakeInternetTime();
    driver_.Step();
    EXPECT_EQ(Shown().lifeNum, c.heartsAfter);
  }
}

TEST_F(HeartsTest, NetworkTimeArrivingLaterResumesTheCountdown) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  Enter();
  WrongTry();  // offline: recorded on the device clock only
  ASSERT_EQ(Countdown(), Languagecontroller::Lookup(Languagecontroller::no_internet_title));
  ASSERT_EQ(Shown().timeNextLifeURL, 0);
  driver_.platform().clock.AdvanceSeconds(100);
  GameplayStubs::SetNetworkTime(kNetworkStart);
  GameplayStubs::RaiseTakeInternetTime();
  driver_.Step();
  // 100 s of the interval are gone.
  EXPECT_EQ(Countdown().substr(0, 4), "58:1");
  EXPECT_TRUE(gameplay_->vipLifeTimer->isTimerOn);
}

TEST_F(HeartsTest, HeartsDueWhileAwayArriveWhenTheQuestionIsShown) {
  struct Case {
    const char* name;
    int state;
    int hearts;
    double intervalsLate;
    int heartsAfter;
    bool nextHeart;  // half an interval from now
  };
  const Case cases[] = {
      {"3.5 intervals with 5", GameplayStubs::kNoApiYeaInternet, 5, 3.5, 8, false},
      {"1.5 intervals with 2, device clock", GameplayStubs::kNoApiYeaInternet, 2, 1.5, 4, true},
      {"1.5 intervals with 2, network clock", GameplayStubs::kYesApi, 2, 1.5, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    // The network clock is far from the device's, so that a moment stored
    // on the wrong clock shows.
    GameplayStubs::SetNetworkTime(kNetworkStart);
    GameplayStubs::internetState = c.state;
    const auto late = static_cast<int64_t>(c.intervalsLate * static_cast<double>(R()));
    QuestionProgress q = Question("CAT", "CATXYZQRSW");
    q.lifeNum = c.hearts;
    q.timeNextLifeURL = kNetworkStart - late;
    q.timeNextLifeLocal = DeviceNow() - late;
    AddLevel({q});
    Enter();
    EXPECT_EQ(Shown().lifeNum, c.heartsAfter);
    if (!c.nextHeart) {
      EXPECT_EQ(Shown().timeNextLifeLocal, 0);
      EXPECT_EQ(Shown().timeNextLifeURL, 0);
      continue;
    }
    const int64_t half = 2 * R() - late;
    EXPECT_EQ(Shown().timeNextLifeLocal, DeviceNow() + half);
    if (c.state == GameplayStubs::kYesApi) {
      EXPECT_EQ(Shown().timeNextLifeURL, kNetworkStart + half);
    } else {
      EXPECT_EQ(Shown().timeNextLifeURL, 0) << "no network moment without network time";
    }

    // Offline later, the device copy brings the heart on time.
    GameplayStubs::internetState = GameplayStubs::kNoApiYeaInternet;
    driver_.platform().clock.AdvanceSeconds(static_cast<double>(half - 1));
    GameplayStubs::RaiseTakeInternetTime();
    driver_.Step();
    EXPECT_EQ(Shown().lifeNum, 4);
    driver_.platform().clock.AdvanceSeconds(1);
    GameplayStubs::RaiseTakeInternetTime();
    driver_.Step();
    EXPECT_EQ(Shown().lifeNum, 5);
  }
}

class OutOfHeartsTest : public HeartsTest {
 protected:
  void OpenWithNoHearts() {
    QuestionProgress q = Question("CAT", "CATXYZQRSW");
    q.lifeNum = 0;
    q.timeNextLifeLocal = DeviceNow() + 600;
    AddLevel({q});
    GameplayStubs::internetState = GameplayStubs::kNoApiYeaInternet;
    Enter();
    ASSERT_TRUE(driver_.Tap(FreeKey("C")->node()));
    popUp_ = PopUpOutOfHearts::Instance;
    ASSERT_NE(popUp_, nullptr);
    driver_.Step();
  }
  // The pop-up plays its closing clip, then goes.
  bool PopUpGone() {
    driver_.Advance(0.3);
    return driver_.Find("out_of_hearts") == nullptr;
  }
  PopUpOutOfHearts* popUp_ = nullptr;
};

TEST_F(OutOfHeartsTest, OpensOnceWithTheCountdownAndClosesWhenItRunsOut) {
  OpenWithNoHearts();
  EXPECT_EQ(driver_.TextOf("hearthAmountText"), "0");
  EXPECT_EQ(driver_.TextOf("hearthTimer"), "10:00");
  EXPECT_EQ(driver_.TextOf("refillCostText"), std::to_string(PopUpOutOfHearts::kDefaultRefillCost));
  EXPECT_EQ(driver_.TextOf("out_of_hearts/panel/titleBox/title"),
            Languagecontroller::Lookup(Languagecontroller::out_of_hearts_title));
  // Taps behind it do not open a second one.
  EXPECT_EQ(Calls("OpenOutOfHearts"), 1);
  gameplay_->OnLetterClick(gameplay_->keyboardObjects[0]);
  EXPECT_EQ(Calls("OpenOutOfHearts"), 1);

  driver_.Advance(3.05);
  EXPECT_EQ(driver_.TextOf("hearthTimer"), "09:57");
  // The moment passes: the heart arrives and the pop-up goes.
  driver_.platform().clock.AdvanceSeconds(600);
  popUp_->time = 1;
  driver_.Advance(1.1);
  EXPECT_TRUE(PopUpGone());
  EXPECT_FALSE(GameplayStubs::isOutOfHeartsOpen);
}

TEST_F(OutOfHeartsTest, RefillForCoinsOrTheStoreWhenShort) {
  struct Case {
    const char* name;
    int coins;
    int coinsAfter;
    int hearts;
    bool store;
  };
  const Case cases[] = {
      {"enough coins", 150, 50, 8, false},
      {"too few coins", 99, 99, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayStubs::Reset();
    Db().levelProgresses.clear();
    GameData::Instance().coins = c.coins;
    GameData::Instance().totalCoinsSpend = 0;
    OpenWithNoHearts();
    ASSERT_TRUE(driver_.Tap(popUp_->refillButton));
    driver_.Step();
    EXPECT_EQ(GameData::Instance().coins, c.coinsAfter);
    EXPECT_EQ(GameData::Instance().totalCoinsSpend, c.coins - c.coinsAfter);
    EXPECT_EQ(Shown().lifeNum, c.hearts);
    EXPECT_EQ(Has("OpenStore"), c.store);
    EXPECT_EQ(Has("RemoveFromHeartNotification 11 4"), !c.store);
    EXPECT_TRUE(PopUpGone());
    EXPECT_FALSE(GameplayStubs::isOutOfHeartsOpen);
    if (!c.store) {
      EXPECT_EQ(Shown().timeNextLifeLocal, 0);
      EXPECT_TRUE(driver_.IsShown("vipLifeFull"));
    }
  }
}

TEST_F(OutOfHeartsTest, OneHeartForAVideoGrantedAtTheEndOfTheRewardFrame) {
  OpenWithNoHearts();
  ASSERT_TRUE(driver_.Tap(popUp_->videoButton));
  EXPECT_FALSE(popUp_->videoButton->button()->interactable());
  ASSERT_TRUE(GameplayStubs::pendingReward);
  GameplayStubs::pendingReward();
  EXPECT_EQ(Shown().lifeNum, 0);  // not inside the network's callback
  driver_.Step();
  EXPECT_EQ(Shown().lifeNum, 1);
  EXPECT_TRUE(Has("LogEventRewardedFinish heart_popup"));
  EXPECT_TRUE(Has("Play reward"));
  EXPECT_TRUE(Has("DecreaseFromHeartNotification 11 4 " + std::to_string(DeviceNow() + R() * 7)));
  driver_.Step();
  EXPECT_TRUE(PopUpGone());
  // Play goes on.
  Press("C");
  EXPECT_EQ(Word(), "C..");
}

TEST_F(OutOfHeartsTest, NoVideoClosesThePopUp) {
  OpenWithNoHearts();
  ASSERT_TRUE(driver_.Tap(popUp_->videoButton));
  GameplayStubs::pendingNoVideo();
  driver_.Step();
  EXPECT_TRUE(PopUpGone());
  EXPECT_EQ(Shown().lifeNum, 0);
}

}  // namespace
}  // namespace marbleth
