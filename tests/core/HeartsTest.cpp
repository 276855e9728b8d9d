#include "core/GameplayServices.h"
#include "core/LifeTimerController.h"
#include "core/PopUpOutOfHearts.h"
#include "presentation/Languagecontroller.h"
#include "tests/core/GameplayFixture.h"

namespace marbleth {
namespace {

using Refill = LifeTimerController::Refill;

// One heart is due for the refill moment itself and one for each full interval after it. With 2
// hearts and 1.5 intervals late, M and M + R have both passed, so the result is 4 hearts and the
// next moment M + 2R. With 5 hearts and 3.5 intervals late, four are due, but 9 is cut to 8 and
// the moment becomes 0, since full hearts need no timer.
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
  // The interval is in seconds despite the field's name: a value of 5 gives a countdown of 00:05.
  int64_t R() { return FireStoreData::Instance().minToHeartsRefill; }
  std::string Countdown() { return gameplay_->vipLifeTimer->timer->text(); }
  bool CountdownShown() { return gameplay_->vipLifeTimer->timer->node()->ActiveInHierarchy(); }

  // Fills a three-slot question with letters CAT does not contain, then lets just over a second
  // pass before the result is read. X, Y and Z must still be free keys.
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
      {"network time", GameplayServices::kYesApi, true, "59:59"},
      {"time service down", GameplayServices::kNoApiYeaInternet, false, "59:59"},
      {"offline", GameplayServices::kNoInternet, false,
       Languagecontroller::Lookup(Languagecontroller::no_internet_title)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question("CAT", "CATXYZQRSW")});
    world_.SetInternet(c.state, kNetworkStart);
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
                  static_cast<double>(GameplayServices::NetworkNow() + R()), 2.0);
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
  world_.SetInternet(GameplayServices::kNoApiYeaInternet);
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
      {"network time known", GameplayServices::kYesApi, 7},
      {"device clock only", GameplayServices::kNoApiYeaInternet, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question("CAT", "CATXYZQRSW")});
    world_.SetInternet(c.state, kNetworkStart);
    Enter();
    WrongTry();
    ASSERT_EQ(Shown().lifeNum, 7);

    // The player moves the clock two intervals ahead; on the way back the
    // time is fetched again and tells the true time, a minute later.
    driver_.platform().clock.AdvanceSeconds(static_cast<double>(2 * R()));
    if (c.state == GameplayServices::kYesApi) world_.SetInternet(c.state, kNetworkStart + 60);
    world_.RaiseTakeInternetTime();
    driver_.Step();
    EXPECT_EQ(Shown().lifeNum, c.heartsAfter);
  }
}

TEST_F(HeartsTest, NetworkTimeArrivingLaterResumesTheCountdown) {
  world_.SetInternet(GameplayServices::kNoInternet);
  AddLevel({Question("CAT", "CATXYZQRSW")});
  Enter();
  WrongTry();  // offline: recorded on the device clock only
  ASSERT_EQ(Countdown(), Languagecontroller::Lookup(Languagecontroller::no_internet_title));
  ASSERT_EQ(Shown().timeNextLifeURL, 0);
  driver_.platform().clock.AdvanceSeconds(100);
  world_.SetInternet(GameplayServices::kYesApi, kNetworkStart);
  world_.RaiseTakeInternetTime();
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
      {"3.5 intervals with 5", GameplayServices::kNoApiYeaInternet, 5, 3.5, 8, false},
      {"1.5 intervals with 2, device clock", GameplayServices::kNoApiYeaInternet, 2, 1.5, 4, true},
      {"1.5 intervals with 2, network clock", GameplayServices::kYesApi, 2, 1.5, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    // The network clock is far from the device's, so that a moment stored
    // on the wrong clock shows.
    world_.SetInternet(c.state, kNetworkStart);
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
    if (c.state == GameplayServices::kYesApi) {
      EXPECT_EQ(Shown().timeNextLifeURL, kNetworkStart + half);
    } else {
      EXPECT_EQ(Shown().timeNextLifeURL, 0) << "no network moment without network time";
    }

    // Offline later, the device copy brings the heart on time.
    world_.SetInternet(GameplayServices::kNoApiYeaInternet, kNetworkStart);
    driver_.platform().clock.AdvanceSeconds(static_cast<double>(half - 1));
    world_.RaiseTakeInternetTime();
    driver_.Step();
    EXPECT_EQ(Shown().lifeNum, 4);
    driver_.platform().clock.AdvanceSeconds(1);
    world_.RaiseTakeInternetTime();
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
    GameData::Instance().heartNotificationObjects = {{11, 4, q.timeNextLifeLocal, false}};
    world_.SetInternet(GameplayServices::kNoApiYeaInternet);
    Enter();
    ASSERT_TRUE(driver_.Tap(gameplay_->outOfHeartsCover));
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
  EXPECT_EQ(world_.OutOfHeartsOpen(), 1);
  gameplay_->OnLetterClick(gameplay_->keyboardObjects[0]);
  EXPECT_EQ(world_.OutOfHeartsOpen(), 1);

  driver_.Advance(3.05);
  EXPECT_EQ(driver_.TextOf("hearthTimer"), "09:57");
  // The moment passes: the heart arrives and the pop-up goes.
  driver_.platform().clock.AdvanceSeconds(600);
  popUp_->time = 1;
  driver_.Advance(1.1);
  EXPECT_TRUE(PopUpGone());
  EXPECT_FALSE(Menu().isOutOfHeartsOpen);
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
    Menu().CloseStore();
    Db().levelProgresses.clear();
    GameData::Instance().coins = c.coins;
    GameData::Instance().totalCoinsSpend = 0;
    OpenWithNoHearts();
    ASSERT_TRUE(driver_.Tap(popUp_->refillButton));
    driver_.Step();
    EXPECT_EQ(GameData::Instance().coins, c.coinsAfter);
    EXPECT_EQ(GameData::Instance().totalCoinsSpend, c.coins - c.coinsAfter);
    EXPECT_EQ(Shown().lifeNum, c.hearts);
    EXPECT_EQ(world_.StoreOpen(), c.store);
    EXPECT_EQ(QuestionScreenWorld::HeartNotice(11, 4) == nullptr, !c.store);
    EXPECT_TRUE(PopUpGone());
    EXPECT_FALSE(Menu().isOutOfHeartsOpen);
    if (!c.store) {
      EXPECT_EQ(Shown().timeNextLifeLocal, 0);
      EXPECT_TRUE(driver_.IsShown("vipLifeFull"));
    }
  }
}

TEST_F(OutOfHeartsTest, OneHeartForAVideoGrantedAtTheEndOfTheRewardFrame) {
  world_.StartAds(true);
  OpenWithNoHearts();
  ASSERT_TRUE(driver_.Tap(popUp_->videoButton));
  EXPECT_FALSE(popUp_->videoButton->button()->interactable());
  EXPECT_EQ(Shown().lifeNum, 0);  // the video plays first
  driver_.StepFrames(3);
  EXPECT_EQ(Shown().lifeNum, 1);
  EXPECT_EQ(
      Events(EventsManager::EventRewardedFinish, {{EventsManager::ParameterFrom, "heart_popup"}}),
      1);
  EXPECT_EQ(Sounds("reward"), 1);
  const HeartNotificationObject* notice = QuestionScreenWorld::HeartNotice(11, 4);
  ASSERT_NE(notice, nullptr);
  EXPECT_NEAR(static_cast<double>(notice->timeToSend), static_cast<double>(DeviceNow() + R() * 7),
              1.0);
  driver_.Step();
  EXPECT_TRUE(PopUpGone());
  // Play goes on.
  Press("C");
  EXPECT_EQ(Word(), "C..");
}

TEST_F(OutOfHeartsTest, NoVideoClosesThePopUp) {
  OpenWithNoHearts();
  ASSERT_TRUE(driver_.Tap(popUp_->videoButton));
  driver_.Step();
  EXPECT_TRUE(PopUpGone());
  EXPECT_EQ(Shown().lifeNum, 0);
}

// The board must not look playable at 0 hearts: it says so at once, and a
// tap anywhere on it, struck-out keys and tiles too, asks for hearts.
TEST_F(OutOfHeartsTest, AtNoHeartsTheBoardSaysSoAndEveryTapOnItAsksForHearts) {
  QuestionProgress q = Question("CAT", "CATXYZQRSW");
  q.lifeNum = 1;
  AddLevel({q});
  world_.SetInternet(GameplayServices::kNoApiYeaInternet);
  Enter();
  EXPECT_FALSE(driver_.IsShown("outOfHeartsCover"));
  Press("CXY");
  EXPECT_EQ(Shown().lifeNum, 0);
  EXPECT_TRUE(driver_.IsShown("outOfHeartsCover")) << "before the letters have gone back";
  EXPECT_EQ(driver_.TextOf("outOfHeartsText"),
            Languagecontroller::Lookup(Languagecontroller::out_of_hearts_title));
  EXPECT_EQ(world_.OutOfHeartsOpen(), 0) << "the pop-up waits for a tap";
  driver_.Advance(1.05);

  Letter* struckOut = nullptr;
  for (Letter* key : gameplay_->keyboardObjects) {
    if (key->GetLetter() == "X") struckOut = key;
  }
  ASSERT_NE(struckOut, nullptr);
  ASSERT_FALSE(struckOut->IsPressable());
  Letter* green = gameplay_->LetterOnTile(0);
  ASSERT_NE(green, nullptr);
  for (Node* tapped : {struckOut->node(), green->node(), FreeKey("A")->node()}) {
    SCOPED_TRACE(tapped->Name());
    driver_.Tap(tapped);
    EXPECT_EQ(world_.OutOfHeartsOpen(), 1);
    PopUpOutOfHearts::Instance->ClosePopUp();
    driver_.Advance(0.3);
    EXPECT_EQ(world_.OutOfHeartsOpen(), 0);
  }
  // A letter typed on a real keyboard, on the board or not, asks the same.
  for (const char* typed : {"a", "x", "q"}) {
    SCOPED_TRACE(typed);
    driver_.PressKey(typed);
    driver_.Step();
    ASSERT_EQ(world_.OutOfHeartsOpen(), 1);
    PopUpOutOfHearts::Instance->ClosePopUp();
    driver_.Advance(0.3);
  }
  EXPECT_EQ(Word(), "C..");

  // A heart back: the board is open again.
  GameData::Instance().coins = 500;
  driver_.Tap(FreeKey("A")->node());
  ASSERT_TRUE(driver_.Tap(PopUpOutOfHearts::Instance->refillButton));
  driver_.Advance(0.3);
  EXPECT_FALSE(driver_.IsShown("outOfHeartsCover"));
  Press("A");
  EXPECT_EQ(Word(), "CA.");
}

TEST_F(OutOfHeartsTest, TheVideoButtonSaysItPlaysAVideo) {
  OpenWithNoHearts();
  const std::string name = popUp_->videoButton->accessibleName();
  EXPECT_NE(name.find(Languagecontroller::Lookup(Languagecontroller::watch_video_title)),
            std::string::npos)
      << name;
  EXPECT_NE(name.find(Languagecontroller::Lookup(Languagecontroller::out_of_hearts_video_button)),
            std::string::npos)
      << name;
  EXPECT_TRUE(driver_.IsShown("videoButton/videoIcon"));
}

}  // namespace
}  // namespace marbleth
