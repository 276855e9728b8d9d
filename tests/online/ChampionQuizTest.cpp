#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Gameplay.h"
#include "core/GameplayView.h"
#include "online/ChampionButton.h"
#include "online/ChampionQuestions.h"
#include "online/ChampionScreen.h"
#include "online/GameHelper.h"
#include "online/PopUpQuitChampion.h"
#include "rewards/AdNetworkController.h"
#include "tests/core/KeyboardTaps.h"
#include "tests/progression/LevelMapFixture.h"

namespace marbleth {
namespace {

// The champion quiz through the real main menu: the level map's entry, the
// champion screen, the question screen in champion mode and the quit
// pop-up. The database has three ordinary levels of 10 questions (answers
// A0 ... C9 spelled as letters) and one VIP level, which does not count.
class ChampionQuizTest : public LevelMapFixture {
 protected:
  // Device and network time lie a year apart, so a result computed from the wrong clock cannot
  // pass by chance.
  static constexpr int64_t kDeviceNow = 1767268800;   // 2026-01-01 12:00 UTC
  static constexpr int64_t kNetworkNow = 1798804800;  // 2027-01-01 12:00 UTC
  static constexpr int kOrdinary = 30;

  void SetUp() override {
    LevelMapFixture::SetUp();
    driver.platform().clock.SetNowUnixSeconds(kDeviceNow);
    LevelsDataBase& db = MakeDataBase(3);
    const char* letters = "ABCDEFGHIJ";
    for (size_t l = 0; l < db.levelProgresses.size(); ++l) {
      for (size_t q = 0; q < db.levelProgresses[l].levels.size(); ++q) {
        db.levelProgresses[l].levels[q].answer = std::string("CAT") + letters[l] + letters[q];
        db.levelProgresses[l].levels[q].category = "C" + std::to_string(l * 10 + q);
      }
    }
    LevelProgress vip = db.levelProgresses[0];
    vip.isVip = true;
    for (QuestionProgress& q : vip.levels) q.answer = "VIP";
    db.levelProgresses.push_back(vip);
    FireStoreData::Instance().championsQuizQuestionsAmount = 2;
    GameplayView::RegisterTemplates();
    LoadMap();
    helper = GameHelper::Instance();
    ASSERT_NE(helper, nullptr);
    SetNetworkTime(kNetworkNow);
  }

  void TearDown() override { LevelMapFixture::TearDown(); }

  // Writes the same three fields that a successful time fetch sets, without a request.
  // deltaDistance holds the device time at that moment, so the device clock must already be set.
  // The takeInternetTime listeners are not told; a test that needs them to react invokes the event
  // itself.
  void SetNetworkTime(int64_t networkNow) {
    helper->internetState = InternetState::yesApi;
    helper->currentDate = {networkNow, 0};
    helper->deltaDistance = driver.platform().clock.NowUnixSeconds();
  }

  // Taps the level map's champion entry and lets the fade end.
  void TapEntry() {
    ASSERT_TRUE(driver.Tap("championEntry"));
    driver.Advance(0.3);
  }

  // Spells the shown question's answer on its keyboard.
  void Solve() {
    // A fatal assertion leaves only the function it stands in, so a caller goes on after a failed
    // Solve.
    ASSERT_NE(Gameplay::Instance, nullptr);
    const std::string answer = Gameplay::Instance->questionProgress->answer;
    keyboard_taps::Type(driver, *Gameplay::Instance, answer);
    // A fatal failure inside Type returns from Type alone; without this check the time would run
    // on over a half-typed answer.
    if (HasFatalFailure()) return;
    driver.Advance(4);
  }

  void Next() {
    ASSERT_TRUE(driver.Tap(Gameplay::Instance->next));
    driver.Advance(0.3);
  }

  // Refers to the optional inside the database itself, so it shows each replacement or removal at
  // once. It is empty when there is no quiz, so check has_value before going through it.
  std::optional<ChampionObject>& Quiz() { return DataBase().championObject; }
  // A pop-up counts as shown while a node of its name exists, so one that is closing still counts
  // until its node is gone.
  bool PopUpShown(const std::string& name) { return driver.Find(name) != nullptr; }

  GameHelper* helper = nullptr;
};

TEST_F(ChampionQuizTest, OpensWhenTheStarsReachTheOrdinaryQuestionCount) {
  // Three ordinary levels of 10 questions make 30; counting the VIP copy as well would give 40.
  EXPECT_EQ(ChampionQuestions::GetStarsAmountToFinish(), kOrdinary)
      << "the VIP level does not count";
  struct Case {
    int stars;
    bool open;
  };
  // 29 and 30 stars are the two sides of the limit: one star short keeps the quiz locked, the
  // exact total opens it.
  for (const Case& c : {Case{kOrdinary - 1, false}, Case{kOrdinary, true}}) {
    SCOPED_TRACE(c.stars);
    DataBase().stars = c.stars;
    Go(Screens::levels);
    // The locked badge and the locked view show the total to reach.
    EXPECT_EQ(driver.IsShown("starBG"), !c.open);
    EXPECT_EQ(driver.IsShown("championEnterText"), c.open);
    if (!c.open) {
      EXPECT_EQ(driver.TextOf("championStarsText"), "30");
    }
    // The entry reacts to a tap in both cases; with too few stars it still leads to the champion
    // screen, which then shows its locked view.
    TapEntry();
    EXPECT_EQ(menu->screen(), Screens::championQuiz);
    EXPECT_EQ(driver.IsShown("lockScreen"), !c.open);
    EXPECT_EQ(driver.IsShown("enterScreen"), c.open);
    EXPECT_FALSE(driver.IsShown("doneScreen"));
    if (!c.open) {
      EXPECT_EQ(driver.TextOf("starsToUnlockChampionText"), "30");
    }
    if (c.open) {
      EXPECT_EQ(driver.TextOf("champions_quiz_unlock_description"),
                "YOU CAN NOW ENTER THE CHAMPIONS QUIZ! \nPLAY 2 MYSTERY QUESTIONS A DAY! ");
    }
    EXPECT_EQ(driver.Find("safeAreaTop")->image()->color(), ChampionScreen::kTopShown);
  }
}

TEST_F(ChampionQuizTest, InArabicTheBadgeAndTheScreenShowArabicIndicDigits) {
  GameData::Instance().currentLanguage = 9;
  DataBase().stars = kOrdinary - 1;
  Go(Screens::levels);
  EXPECT_EQ(driver.TextOf("championStarsText"), "\u0663\u0660");  // 30
  TapEntry();
  EXPECT_EQ(driver.TextOf("starsToUnlockChampionText"), "\u0663\u0660");

  DataBase().stars = kOrdinary;
  ASSERT_TRUE(ChampionQuestions::StartQuiz(2, false));
  Quiz()->levelProgress->levels[0].isDone = true;
  Quiz()->questionSolved = 1;
  menu->isChampionEnter = false;
  Go(Screens::levels);
  EXPECT_EQ(driver.TextOf("championStarsText"), "\u0661/\u0662");  // 1/2

  for (QuestionProgress& q : Quiz()->levelProgress->levels) q.isDone = true;
  Quiz()->questionSolved = 2;
  SetNetworkTime(kNetworkNow + 11 * 3600 + 59 * 60 + 30);  // 30 s before midnight
  Go(Screens::championQuiz);
  EXPECT_EQ(driver.TextOf("timer"), "\u0660\u0660:\u0660\u0660:\u0663\u0660");
  EXPECT_EQ(driver.TextOf("buyAmontText"), "\u0661\u0660\u0660");
}

TEST_F(ChampionQuizTest, DrawnQuestionsLeaveThePoolUntilItIsRefilled) {
  std::vector<QuestionProgress> first = ChampionQuestions::GetListOfLevels(10);
  ASSERT_EQ(first.size(), 10u);
  ASSERT_TRUE(DataBase().championObjectQuestionList.has_value());
  // The first draw fills the pool with the 30 ordinary questions and takes 10 out, leaving 20.
  EXPECT_EQ(DataBase().championObjectQuestionList->size(), 20u);
  const QuestionProgress& q = first.front();
  // A drawn question is a fresh copy: full lives, not done, id 0 and no saved letters, whatever
  // progress the original has.
  EXPECT_EQ(q.lifeNum, GameConsts::LIFE_NUM_VIP);
  EXPECT_FALSE(q.isDone);
  EXPECT_EQ(q.id, 0);
  EXPECT_FALSE(q.letters.has_value());
  EXPECT_EQ(q.category.front(), 'C') << "the category is copied";
  for (const QuestionProgress& each : first) EXPECT_NE(each.answer, "VIP");

  // The pool goes from 20 to 10 here, which sets up the refill below.
  std::vector<QuestionProgress> second = ChampionQuestions::GetListOfLevels(10);
  std::set<std::string> answers;
  for (const auto& list : {first, second}) {
    for (const QuestionProgress& each : list) answers.insert(each.answer);
  }
  EXPECT_EQ(answers.size(), 20u) << "no question twice before the pool is refilled";

  // Asking for as many as the pool holds (10) refills it first; asking for
  // more than there are gives every question.
  EXPECT_EQ(ChampionQuestions::GetListOfLevels(10).size(), 10u);
  // The refill raises the pool from 10 to 30 before 10 are taken, so 20 remain; without it the
  // pool would now be empty.
  EXPECT_EQ(DataBase().championObjectQuestionList->size(), 20u);
  // 50 is more than the 20 left, so the pool is refilled to 30 and handed out whole, which leaves
  // it empty.
  EXPECT_EQ(ChampionQuestions::GetListOfLevels(50).size(), static_cast<size_t>(kOrdinary));
  EXPECT_TRUE(DataBase().championObjectQuestionList->empty());
}

TEST_F(ChampionQuizTest, TheFreeQuizIsPlayedOnceADayAndPaysItsPrizeOnce) {
  DataBase().stars = kOrdinary;
  Go(Screens::levels);
  TapEntry();
  ASSERT_TRUE(driver.Tap("enterButton"));
  driver.Advance(0.3);
  ASSERT_TRUE(Quiz().has_value());
  EXPECT_EQ(Quiz()->levelProgress->levels.size(), 2u);
  EXPECT_TRUE(menu->isChampionEnter);
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
  EXPECT_TRUE(Gameplay::Instance->isChampionNow);
  EXPECT_EQ(Gameplay::Instance->levelNum->text(), "CHAMPIONS QUIZ");

  Solve();
  EXPECT_EQ(Quiz()->questionSolved, 1);
  EXPECT_EQ(DataBase().championQuestionSolvedDay, 1);
  // A champion question also pays a normal star, on top of the count of the day.
  EXPECT_EQ(DataBase().stars, kOrdinary + 1);
  Next();
  // Compares addresses: the question on show is the element inside the quiz record, not a copy, so
  // progress made on it lands in the record.
  EXPECT_EQ(Gameplay::Instance->questionProgress, &Quiz()->levelProgress->levels[1]);

  // Half way, the map's entry shows the progress and goes straight back in.
  menu->isChampionEnter = false;
  // The flag is cleared by hand just before, so that the check after TapEntry proves the entry
  // sets it again.
  Go(Screens::levels);
  EXPECT_EQ(driver.TextOf("championStarsText"), "1/2");
  Node* fill = driver.Find("championProgressFill");
  // With 1 of 2 questions solved the fill is shifted left by half of its own width.
  EXPECT_FLOAT_EQ(fill->anchoredPosition().x, -fill->Width() * 0.5f);
  TapEntry();
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
  EXPECT_TRUE(menu->isChampionEnter);

  // The last solve: the next button leaves for the map, whose entry opens
  // the champion screen with the prize.
  Solve();
  // Solving the last question only notes that a prize is due; the champion screen pays it later.
  EXPECT_TRUE(Quiz()->needsToTakePrize);
  Next();
  // Two screen changes follow each other, to the map and on to the champion screen. Next waits for
  // the first and this for the second.
  driver.Advance(0.3);
  EXPECT_FALSE(menu->isChampionEnter);
  EXPECT_EQ(menu->screen(), Screens::championQuiz);
  EXPECT_TRUE(driver.IsShown("doneScreen"));
  // Opening the screen uses up the flag, which is why the pop-up does not come back on the second
  // visit.
  EXPECT_FALSE(Quiz()->needsToTakePrize);
  EXPECT_TRUE(PopUpShown("level_completed"));
  EXPECT_EQ(driver.TextOf("champions_quiz_complete_info"), "PLAY 10 MORE QUESTIONS TODAY!");
  EXPECT_EQ(driver.TextOf("buyAmontText"), "100");
  popUps->VisiblePopUp()->ClosePopUp();
  // Gives the closed pop-up time to go, since the check below fails while its node still exists.
  driver.Advance(0.5);

  // Shown again the same day: the done view, no second prize, no free quiz.
  Go(Screens::levels);
  TapEntry();
  EXPECT_TRUE(driver.IsShown("doneScreen"));
  EXPECT_FALSE(driver.IsShown("enterScreen"));
  EXPECT_FALSE(PopUpShown("level_completed"));

  // A new UTC day from the time fetch drops the finished quiz.
  Go(Screens::levels);
  // No question is on show, so the day change removes the quiz outright instead of marking it for
  // later, and the solved count starts again at 0.
  helper->HandleDayPass();
  EXPECT_FALSE(Quiz().has_value());
  EXPECT_EQ(DataBase().championQuestionSolvedDay, 0);
  TapEntry();
  EXPECT_TRUE(driver.IsShown("enterScreen"));
}

TEST_F(ChampionQuizTest, AQuizFinishedAcrossMidnightPaysItsPrizeAndTheNewDayOffersItsQuiz) {
  struct Case {
    const char* name;
    bool fromVideo;
  };
  for (const Case& c : {Case{"free quiz", false}, Case{"video quiz", true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    DataBase().stars = kOrdinary;
    helper->HandleDayPass();  // today is stored
    ASSERT_TRUE(ChampionQuestions::StartQuiz(2, c.fromVideo));
    driver.Advance(0.3);
    Solve();
    // Midnight passes while the question screen shows: the quiz is only
    // marked.
    SetNetworkTime(helper->NetworkNowUnixSeconds() + 86400);
    helper->HandleDayPass();
    ASSERT_TRUE(Quiz().has_value());
    EXPECT_TRUE(Quiz()->needsToDelete);
    Next();
    Solve();
    Next();  // the last question's next button: back to the map
    driver.Advance(0.3);
    EXPECT_FALSE(Quiz().has_value()) << "the marked quiz outlived the question screen";
    EXPECT_EQ(PopUpShown("level_completed"), !c.fromVideo) << "the prize is still paid";
    if (!c.fromVideo) {
      EXPECT_EQ(menu->screen(), Screens::championQuiz);
      EXPECT_TRUE(driver.IsShown("enterScreen"));
      EXPECT_FALSE(driver.IsShown("doneScreen"));
      popUps->VisiblePopUp()->ClosePopUp();
      driver.Advance(0.5);
    } else {
      EXPECT_EQ(menu->screen(), Screens::levels);
      EXPECT_TRUE(driver.IsShown("championEnterText"));
    }
    // The new day's free quiz.
    Go(Screens::championQuiz);
    ASSERT_TRUE(driver.Tap("enterButton"));
    driver.Advance(0.3);
    ASSERT_TRUE(Quiz().has_value());
    EXPECT_EQ(menu->screen(), Screens::gamePlay);
    EXPECT_FALSE(Quiz()->needsToDelete);
  }
}

TEST_F(ChampionQuizTest, TheCountdownEndsTheDayAtMidnightUtcOfNetworkTime) {
  DataBase().stars = kOrdinary;
  // 12:00:00 plus 11 h 59 min 30 s leaves 30 seconds until midnight.
  SetNetworkTime(kNetworkNow + 11 * 3600 + 59 * 60 + 30);  // 23:59:30 UTC
  ASSERT_TRUE(ChampionQuestions::StartQuiz(2, false));
  // Marks the quiz as finished by hand, which brings up the done view with its countdown, without
  // playing.
  for (QuestionProgress& q : Quiz()->levelProgress->levels) q.isDone = true;
  Quiz()->questionSolved = 2;
  menu->isChampionEnter = false;
  Go(Screens::championQuiz);
  EXPECT_EQ(driver.TextOf("timer"), "00:00:30");
  // The device clock moving on its own changes nothing: the countdown
  // counts frame time from the network now.
  driver.platform().clock.SetNowUnixSeconds(kDeviceNow + 7200);
  // Slightly over 10 seconds, to be past the tenth tick: 30 less 10 shows 20.
  driver.Advance(10.05);
  EXPECT_EQ(driver.TextOf("timer"), "00:00:20");
  EXPECT_TRUE(Quiz().has_value());
  // 10.05 and 20.5 make 30.55 seconds, just past midnight, so the quiz is dropped; the wait after
  // it covers the fade back to the map.
  driver.Advance(20.5);
  EXPECT_FALSE(Quiz().has_value());
  driver.Advance(0.3);
  EXPECT_EQ(menu->screen(), Screens::levels);
  EXPECT_TRUE(driver.IsShown("championEnterText"));
  EXPECT_EQ(driver.Find("safeAreaTop")->image()->color(), ChampionScreen::kTopHidden);
}

TEST_F(ChampionQuizTest, WithoutNetworkTimeTheEntryOpensNoInternetAndTheCountdownWaits) {
  DataBase().stars = kOrdinary;
  // The internet answers but the time is unknown, and that alone is enough to keep the entry shut,
  // even with the stars reached.
  helper->internetState = InternetState::noApiYeaInternet;
  Go(Screens::levels);
  TapEntry();
  EXPECT_EQ(menu->screen(), Screens::levels);
  EXPECT_TRUE(PopUpShown("PopUpNoInternet"));

  // StartQuiz itself does not need the network time; only the entry and the countdown do.
  ASSERT_TRUE(ChampionQuestions::StartQuiz(1, false));
  Quiz()->levelProgress->levels[0].isDone = true;
  Quiz()->questionSolved = 1;
  Go(Screens::championQuiz);
  EXPECT_EQ(driver.TextOf("timer"), "--:--:--");
  driver.Advance(3);
  // With no known time there is no midnight to reach, so the quiz stays.
  EXPECT_TRUE(Quiz().has_value());
  SetNetworkTime(kNetworkNow);  // 12:00 UTC
  // The screen is already open and starts its countdown on this event. From 12:00 to midnight is
  // 12 hours.
  helper->takeInternetTime.Invoke();
  EXPECT_EQ(driver.TextOf("timer"), "12:00:00");
}

TEST_F(ChampionQuizTest, TheEntryAsksTheNetworkAgainBeforeRefusing) {
  DataBase().stars = kOrdinary;
  helper->internetState = InternetState::noInternet;  // left from a network gone a while
  driver.platform().http.Answer("http://marbleth.test/get_time", 200, std::to_string(kNetworkNow));
  Go(Screens::levels);
  TapEntry();
  driver.Advance(0.3);
  EXPECT_EQ(helper->internetState, InternetState::yesApi);
  EXPECT_FALSE(PopUpShown("PopUpNoInternet"));
  EXPECT_EQ(menu->screen(), Screens::championQuiz);
}

// Begins each test on the done view of a finished two-question quiz, where the coin and video
// buttons are offered.
class ChampionExtraTest : public ChampionQuizTest {
 protected:
  void SetUp() override {
    ChampionQuizTest::SetUp();
    DataBase().stars = kOrdinary;
    ASSERT_TRUE(ChampionQuestions::StartQuiz(2, false));
    for (QuestionProgress& q : Quiz()->levelProgress->levels) {
      q.isDone = true;
      drawn.insert(q.answer);
    }
    Quiz()->questionSolved = 2;
    menu->isChampionEnter = false;
    Go(Screens::championQuiz);
    ASSERT_TRUE(driver.IsShown("doneScreen"));
  }
  // Answers of the first quiz, kept because a new quiz replaces the record that held them.
  std::set<std::string> drawn;
};

TEST_F(ChampionExtraTest, AnExtraQuizCostsItsPriceOrOpensTheStore) {
  GameData& data = GameData::Instance();
  // One coin below the price of 100: nothing is taken, the store opens and the old quiz stays.
  data.coins = 99;
  ASSERT_TRUE(driver.Tap("buyButton"));
  EXPECT_EQ(data.coins, 99);
  EXPECT_TRUE(driver.IsShown("storeScreen"));
  EXPECT_EQ(Quiz()->levelProgress->levels.size(), 2u);
  menu->CloseStore();

  // 150 less 100 leaves 50 coins, and the total spent rises from 5 to 105.
  data.coins = 150;
  data.totalCoinsSpend = 5;
  ASSERT_TRUE(driver.Tap("buyButton"));
  driver.Advance(0.3);
  EXPECT_EQ(data.coins, 50);
  EXPECT_EQ(data.totalCoinsSpend, 105);
  EXPECT_EQ(driver.TextOf("coinText"), "50");
  // The bought quiz replaces the old one, so there are 10 questions and not 12. The pool still
  // held 28 after the first two, enough to draw 10 without a refill, so none can repeat.
  ASSERT_EQ(Quiz()->levelProgress->levels.size(), 10u);
  for (const QuestionProgress& q : Quiz()->levelProgress->levels) {
    EXPECT_EQ(drawn.count(q.answer), 0u) << q.answer << " was drawn before";
  }
  EXPECT_FALSE(Quiz()->isFromVideo);
  EXPECT_TRUE(menu->isChampionEnter);
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
}

TEST_F(ChampionExtraTest, AVideoPaysForOneQuestionWithoutAPrize) {
  // No video loaded yet: "no_ads", and no quiz.
  ASSERT_TRUE(driver.Tap("championVideoButton"));
  driver.Step();
  EXPECT_EQ(Quiz()->levelProgress->levels.size(), 2u) << "no video, no quiz";
  EXPECT_TRUE(PopUpShown("PopUpNoAds"));
  popUps->VisiblePopUp()->ClosePopUp();

  // A video closed before its end: no quiz either.
  RecordingAds& ads = driver.platform().ads;
  // Fill lets the videos load, while rewarding off makes a shown video end without its reward.
  // Both are set before Initialize starts the loading.
  ads.SetFill(true);
  ads.SetRewarding(false);
  AdNetworkController::instance->Initialize();
  driver.Advance(1.5);  // the loads and the button lock
  ASSERT_TRUE(driver.Tap("championVideoButton"));
  driver.Advance(1.5);
  // The video did play, so the missing quiz comes from the missing reward and not from a failed
  // load.
  EXPECT_EQ(ads.shown().size(), 1u);
  EXPECT_EQ(Quiz()->levelProgress->levels.size(), 2u) << "a video not finished paid a quiz";
  EXPECT_FALSE(menu->isChampionEnter);

  ads.SetRewarding(true);
  ASSERT_TRUE(driver.Tap("championVideoButton"));
  // The reward comes some frames after the tap, so this waits for its effect, for 3 seconds at
  // most.
  ASSERT_TRUE(driver.StepUntil([this] { return menu->isChampionEnter; }, 3.0));
  driver.Advance(0.3);
  ASSERT_EQ(Quiz()->levelProgress->levels.size(), 1u);
  EXPECT_TRUE(Quiz()->isFromVideo);
  EXPECT_EQ(menu->screen(), Screens::gamePlay);

  Solve();
  Next();
  driver.Advance(0.3);
  EXPECT_EQ(menu->screen(), Screens::championQuiz);
  EXPECT_TRUE(driver.IsShown("doneScreen"));
  // A one-question video quiz is finished by a single solve yet owes no prize, and by the time the
  // done view shows, its isFromVideo mark is cleared as well.
  EXPECT_FALSE(Quiz()->needsToTakePrize);
  EXPECT_FALSE(Quiz()->isFromVideo);
  EXPECT_FALSE(PopUpShown("level_completed"));
}

TEST_F(ChampionQuizTest, QuittingAQuestionCostsTheWholeQuizOneHeart) {
  DataBase().stars = kOrdinary;
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked for deletion" : "not marked");
    // StartQuiz opens the question screen by itself. In the second pass it replaces the quiz left
    // by the first, so the lives are back at 8.
    ASSERT_TRUE(ChampionQuestions::StartQuiz(3, false));
    driver.Advance(0.3);
    ASSERT_EQ(menu->screen(), Screens::gamePlay);
    ASSERT_EQ(Gameplay::Instance->questionProgress->lifeNum, 8);
    ASSERT_TRUE(driver.Tap("backButton"));
    driver.Advance(0.3);
    ASSERT_TRUE(PopUpShown("PopUpQuitChampion"));
    EXPECT_EQ(driver.TextOf("champions_quiz_are_you_sure_subtitle"), "YOU WILL LOSE 1 LIFE");
    // A day change while the question showed only marked the quiz.
    Quiz()->needsToDelete = marked;
    // Quitting takes a life from each question of the quiz, from 8 to 7, not just from the one on
    // show. A quiz marked for deletion is removed instead, so its questions may be read only in
    // the unmarked case.
    ASSERT_TRUE(driver.Tap("quitButton"));
    if (!marked) {
      for (const QuestionProgress& q : Quiz()->levelProgress->levels) EXPECT_EQ(q.lifeNum, 7);
    }
    EXPECT_EQ(Quiz().has_value(), !marked);
    driver.Advance(0.5);
    EXPECT_FALSE(menu->isChampionEnter);
    EXPECT_EQ(menu->screen(), Screens::levels);
    EXPECT_FALSE(PopUpShown("PopUpQuitChampion"));
  }
}

}  // namespace
}  // namespace marbleth
