#include "core/GameplayPopUpsView.h"
#include "core/PopUpLevelCompleted.h"
#include "presentation/Languagecontroller.h"
#include "progression/LevelsScreenView.h"
#include "rewards/PopUpNoAds.h"
#include "tests/core/GameplayFixture.h"

namespace marbleth {
namespace {

using Step = Gameplay::PresentStep;

TEST(CompletionArithmeticTest, PresentBarFillsOncePerIntervalAndEmptiesAfterAPresent) {
  struct Case {
    int solved;
    Step expected;
  };
  // The bar runs from (solved - 1) % 6 sixths to one sixth more. For 12 solves, 11 % 6 = 5, so it
  // goes from 5/6 to full and a present is due; for 7 it starts from empty again.
  const Case cases[] = {
      {1, {0.f, 1 / 6.f, false}}, {5, {4 / 6.f, 5 / 6.f, false}}, {6, {5 / 6.f, 1.f, true}},
      {7, {0.f, 1 / 6.f, false}}, {12, {5 / 6.f, 1.f, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.solved);
    const Step step = Gameplay::PresentProgress(c.solved, 6);
    EXPECT_FLOAT_EQ(step.from, c.expected.from);
    EXPECT_FLOAT_EQ(step.to, c.expected.to);
    EXPECT_EQ(step.due, c.expected.due);
  }
  EXPECT_FLOAT_EQ(Gameplay::SmoothStep(0.5f), 0.5f);
  // Input past the end is held at 1, so a late frame cannot overshoot.
  EXPECT_FLOAT_EQ(Gameplay::SmoothStep(2.f), 1.f);
  EXPECT_EQ(Gameplay::StarMilestoneEvent(50), "gain_50_stars");
  EXPECT_EQ(Gameplay::StarMilestoneEvent(51), "");
}

TEST(CompletionArithmeticTest, NextQuestionIsTheFirstUnsolvedOneGoingRoundTheLevel) {
  // Builds a level with one question per character, so a case can be read as a picture of the
  // level.
  auto level = [](const std::string& done) {
    LevelProgress l;
    for (char c : done) {
      QuestionProgress q;
      q.isDone = c == 'x';
      l.levels.push_back(q);
    }
    return l;
  };
  struct Case {
    const char* done;  // x solved
    int start;
    int next;
  };
  // The search begins after the start index and wraps. From 2 in "x.xxx" it passes 3, 4 and 0 and
  // finds 1; a level with nothing open gives -1.
  const Case cases[] = {
      {"xx.x.", 1, 2}, {"xx.x.", 3, 4}, {".xxxx", 3, 0}, {"x.xxx", 2, 1}, {"xxxxx", 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.done) + " from " + std::to_string(c.start));
    EXPECT_EQ(Gameplay::NextUnsolvedIndex(level(c.done), c.start), c.next);
  }
}

class CompletionTest : public GameplayFixture {
 protected:
  // Level 0 with three questions (the second solved), level 1 locked.
  void SetUpLevels(int lockedStarAmount = 10) {
    QuestionProgress solved = Question("DOG", "DOGABCEFHI");
    solved.isDone = true;
    AddLevel({Question("CAT", "CATXYZQRSW"), solved, Question("COW", "COWABDEFGH")}, 1);
    LevelProgress& locked = AddLevel({Question("EMU", "EMUABCDFGH")}, 2);
    locked.levelState = LevelState::locked;
    locked.starAmount = lockedStarAmount;
    Db().levelProgresses[0].doneCount = 1;
    Menu().nextUnlockedLevel = &Db().levelProgresses[1];
  }

  void Solve(const std::string& answer) { Press(answer); }

  // This overload would hide the fixture's Shown(), which returns the current question; the
  // using-declaration below keeps both callable.
  bool Shown(const char* name) { return driver_.IsShown(name); }
  using GameplayFixture::Shown;
};

TEST_F(CompletionTest, SolveIsBookedEverywhere) {
  SetUpLevels();
  Db().stars = 4;
  Db().questionSolved = 4;
  Db().weekStars = 2;
  Db().monthStars = 3;
  GameData::Instance().heartNotificationObjects.push_back({11, 4, 1000, false});
  Enter(0, 2);
  const int savesBefore = world_.saveCount;
  Solve("COW");

  const LevelsDataBase& db = Db();
  EXPECT_TRUE(db.levelProgresses[0].levels[2].isDone);
  EXPECT_EQ(db.levelProgresses[0].doneCount, 2);
  EXPECT_EQ(db.questionSolved, 5);
  EXPECT_EQ(db.stars, 5);
  EXPECT_EQ(db.allTimeStars, 5);
  EXPECT_EQ(db.weekStars, 3);
  EXPECT_EQ(db.monthStars, 4);
  EXPECT_TRUE(GameData::Instance().isFinishTutorial);
  EXPECT_EQ(Menu().currentCelebIndex, 0);  // round the level to the first open one
  EXPECT_EQ(GameData::Instance().levelCompleted, -1);
  EXPECT_EQ(Sounds("correct"), 1);
  EXPECT_EQ(Events(EventsManager::EventFinishQuestion,
                   {{EventsManager::ParameterCount, "5"}, {EventsManager::ParameterAnswer, "COW"}}),
            1);
  EXPECT_EQ(Events("gain_5_stars"), 1);
  EXPECT_EQ(QuestionScreenWorld::HeartNotice(11, 4), nullptr);
  // Every solve is written at once, not only the ones with a present: a
  // reload right after it must find the star.
  EXPECT_EQ(world_.saveCount - savesBefore, 1);
  EXPECT_TRUE(Blocked());
}

TEST_F(CompletionTest, SolvingTheLastOpenQuestionCompletesTheLevel) {
  SetUpLevels();
  Db().levelProgresses[0].levels[0].isDone = true;
  Db().levelProgresses[0].doneCount = 2;
  Enter(0, 2);
  Solve("COW");
  EXPECT_EQ(Db().levelProgresses[0].levelState, LevelState::done);
  EXPECT_EQ(GameData::Instance().levelCompleted, 1);
  EXPECT_TRUE(gameplay_->isLastLevel);
  driver_.Advance(4);
  ASSERT_TRUE(driver_.Tap(gameplay_->next));
  EXPECT_EQ(world_.ScreenShown(), Screens::levels);
}

TEST_F(CompletionTest, StarsReachingThePriceUnlockTheNextLevel) {
  struct Case {
    const char* name;
    int stars;  // before the solve
    int price;
    bool unlocked;
    bool lineShown;
    const char* missing;
  };
  const Case cases[] = {
      {"reaches the price", 9, 10, true, false, ""},
      {"one short", 8, 10, false, true, "1"},
      {"far off", 2, 10, false, true, "7"},
      {"already past the price", 12, 10, true, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu().isNewLevelOpen = false;
    Db() = LevelsDataBase();
    SetUpLevels(c.price);
    Db().stars = c.stars;
    Enter(0, 0);
    Solve("CAT");
    EXPECT_EQ(Db().levelProgresses[1].levelState == LevelState::progress, c.unlocked);
    EXPECT_EQ(Menu().isNewLevelOpen, c.unlocked);
    EXPECT_EQ(Shown("toUnlockObject"), c.lineShown);
    if (c.lineShown) {
      EXPECT_EQ(driver_.TextOf("starAmountToOpen"), c.missing);
      EXPECT_EQ(driver_.TextOf("textAmountToOpen"),
                Languagecontroller::Lookup(Languagecontroller::next_level_prompt) + " 2");
      // Read after the star count.
      EXPECT_EQ(gameplay_->textAmountToOpen->node()->SiblingIndex(), 2);
    }
    driver_.Advance(4);
    ASSERT_TRUE(driver_.Tap(gameplay_->next));
    EXPECT_EQ(world_.ScreenShown(), c.unlocked ? Screens::levels : Screens::gamePlay);
    screen_->SetActive(false);
    driver_.Step();
    Menu().gameScreens[static_cast<size_t>(Screens::levels)]->SetActive(false);
    Menu().currentScreen = static_cast<int>(Screens::gamePlay);
  }
}

TEST_F(CompletionTest, SequenceRunsToTheNextButtonWithoutAPresent) {
  SetUpLevels();
  Db().questionSolved = 1;
  Enter(0, 0);
  Solve("CAT");
  driver_.Advance(0.25);
  EXPECT_FALSE(world_.StarFlying());
  driver_.Advance(0.1);
  EXPECT_TRUE(world_.StarFlying());
  EXPECT_TRUE(Shown("celebImageShine"));
  EXPECT_TRUE(Shown("imageToSkip"));
  driver_.Advance(0.5);
  // The keyboard, heart bar and bottom buttons have faded away.
  for (const char* gone : {"keyboardParents", "vipLifeObject", "bottomButtons"}) {
    EXPECT_FALSE(Shown(gone)) << gone;
  }
  driver_.Advance(1.2);
  EXPECT_EQ(driver_.TextOf("levelProgresText"), "2/3");
  EXPECT_TRUE(Shown("present"));
  EXPECT_FALSE(Shown("celebImageShine"));
  EXPECT_FALSE(Shown("next"));
  driver_.Advance(1.4);
  EXPECT_TRUE(Shown("next"));
  EXPECT_TRUE(Shown("shareLink"));
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(Shown("imageToSkip"));
  Node* fill = gameplay_->presentFill;
  EXPECT_FLOAT_EQ(fill->anchoredPosition().x, -(fill->Width() * (1 - 2 / 6.f)));
  EXPECT_FALSE(Shown("claim"));

  // The next question opens on the same screen.
  ASSERT_TRUE(driver_.Tap(gameplay_->next));
  driver_.Step();
  EXPECT_EQ(world_.ScreenShown(), Screens::gamePlay);
  EXPECT_EQ(Shown().answer, "COW");
  EXPECT_TRUE(Shown("keyboardParents"));
  EXPECT_FALSE(Shown("next"));
}

class PresentTest : public CompletionTest {
 protected:
  void SolveWithPresent() {
    Db() = LevelsDataBase();
    SetUpLevels();
    Db().questionSolved = 5;  // the solve makes 6: a present
    GameData::Instance().coins = 100;
    Enter(0, 0);
    Solve("CAT");
  }
  void ToClaimButtons() { driver_.Advance(0.3 + 1.5 + 1.3 + 1.0 + 0.7 + 1.9 + 0.6 + 0.6 + 0.35); }
};

TEST_F(PresentTest, PresentOpensWithRandomCoinsAfterTheBarFills) {
  SolveWithPresent();
  EXPECT_GE(world_.saveCount, 1);
  const int coins = gameplay_->coinsAnountPresent;
  EXPECT_GE(coins, 8);
  EXPECT_LE(coins, 11);
  ToClaimButtons();
  EXPECT_TRUE(Shown("claim"));
  EXPECT_TRUE(Shown("claimButtons"));
  EXPECT_EQ(driver_.TextOf("coinAmount"), std::to_string(coins));
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(Shown("noThanksButton"));
  driver_.Advance(1.05);
  EXPECT_TRUE(Shown("noThanksButton"));
}

TEST_F(PresentTest, ClaimPaysThePlainAmountOrTheVideoMultipleOnce) {
  struct Case {
    const char* name;
    int way;  // 0 decline button, 1 back action, 2 video, 3 video then decline
    int multiplier;
  };
  const Case cases[] = {{"decline button", 0, 1},
                        {"device back", 1, 1},
                        {"video", 2, 5},
                        {"video, then decline", 3, 5}};
  world_.StartAds(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver_.platform().analytics.Clear();
    SolveWithPresent();
    const int present = gameplay_->coinsAnountPresent;
    ToClaimButtons();
    driver_.Advance(1.05);
    if (c.way == 0) {
      ASSERT_TRUE(driver_.Tap(gameplay_->noThanksButton));
    } else if (c.way == 1) {
      Menu().BackClick();
    } else {
      ASSERT_TRUE(driver_.Tap(gameplay_->claimButton));
      EXPECT_EQ(GameData::Instance().coins, 100);  // not before the video has paid
      driver_.StepFrames(3);
      if (c.way == 3) gameplay_->NoThanksClick();
    }
    EXPECT_EQ(GameData::Instance().coins, 100 + present * c.multiplier);
    EXPECT_EQ(Events(EventsManager::EventRewardedFinish,
                     {{EventsManager::ParameterFrom, "gameplay"}}) > 0,
              c.multiplier == 5);
    driver_.Step();
    if (c.way != 1) {
      EXPECT_TRUE(world_.CoinsFlying());
      EXPECT_FALSE(Shown("claim"));
      driver_.Advance(1.05);
      EXPECT_TRUE(Shown("next"));
      // Leaving afterwards does not pay again.
      Menu().BackClick();
      driver_.Step();
    }
    EXPECT_EQ(world_.ScreenShown(), Screens::celebs);
    EXPECT_EQ(GameData::Instance().coins, 100 + present * c.multiplier);
    Menu().currentScreen = static_cast<int>(Screens::gamePlay);
  }
}

// The solve is saved before the present opens; the top bar and the Escape
// key lie outside the screen's blocker.
TEST_F(PresentTest, LeavingBeforeTheClaimPaysThePlainAmountOnce) {
  struct Case {
    const char* name;
    double after;  // seconds from the solve
    bool escape;   // else the top bar's back button
  };
  const Case cases[] = {{"back during the star", 0.5, false},
                        {"Escape while the present opens", 4.5, true},
                        {"back on the claim buttons", 9.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveWithPresent();
    const int present = gameplay_->coinsAnountPresent;
    driver_.Advance(c.after);
    if (c.escape) {
      driver_.PressKey("Escape");
    } else {
      ASSERT_TRUE(driver_.Tap(Menu().topBarBack->Find("backButton")));
    }
    driver_.Step();
    ASSERT_EQ(world_.ScreenShown(), Screens::celebs);
    EXPECT_EQ(GameData::Instance().coins, 100 + present);
    // Coming back shows the question finished and pays nothing more.
    Menu().currentScreen = static_cast<int>(Screens::gamePlay);
    Enter(0, 0);
    driver_.Advance(10);
    Menu().BackClick();
    driver_.Step();
    EXPECT_EQ(GameData::Instance().coins, 100 + present);
    Menu().currentScreen = static_cast<int>(Screens::gamePlay);
  }
}

// The solve is written at once and the present plays for seconds after it:
// a run ending in between owes the present to the next start.
TEST_F(PresentTest, ARunEndedBeforeTheClaimPaysThePresentAtTheNextStartOnce) {
  struct Case {
    const char* name;
    double after;  // seconds from the solve
    bool savedOnClose;
  };
  const Case cases[] = {{"app killed during the star", 0.5, false},
                        {"tab closed while the present opens", 4.5, true},
                        {"tab closed on the claim buttons", 9.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveWithPresent();
    const int present = gameplay_->coinsAnountPresent;
    driver_.Advance(c.after);
    Restart(c.savedOnClose);
    EXPECT_EQ(GameData::Instance().coins, 100 + present);
    EXPECT_EQ(CoinCounter(), std::to_string(100 + present));
    Restart(false);
    EXPECT_EQ(GameData::Instance().coins, 100 + present) << "paid again";
  }
}

TEST_F(PresentTest, APresentPaidInItsRunIsNotPaidAgainAtTheNextStart) {
  struct Case {
    const char* name;
    int way;  // 0 decline button, 1 video, 2 leaving by the top bar
    bool savedOnClose;
    int multiplier;
  };
  // Killed before any write after the claim, the files still owe the
  // present and the coins it paid are not in them either.
  const Case cases[] = {{"declined, tab closed", 0, true, 1},
                        {"video, tab closed", 1, true, 5},
                        {"left, tab closed", 2, true, 1},
                        {"declined, app killed before a write", 0, false, 1}};
  world_.StartAds(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveWithPresent();
    const int present = gameplay_->coinsAnountPresent;
    ToClaimButtons();
    driver_.Advance(1.05);
    if (c.way == 0) {
      ASSERT_TRUE(driver_.Tap(gameplay_->noThanksButton));
    } else if (c.way == 1) {
      ASSERT_TRUE(driver_.Tap(gameplay_->claimButton));
      driver_.StepFrames(3);
    } else {
      ASSERT_TRUE(driver_.Tap(Menu().topBarBack->Find("backButton")));
    }
    driver_.Step();
    ASSERT_EQ(GameData::Instance().coins, 100 + present * c.multiplier);
    Restart(c.savedOnClose);
    EXPECT_EQ(GameData::Instance().coins, 100 + present * c.multiplier);
    world_.StartAds(true);
  }
}

TEST_F(PresentTest, WithNoVideoTheClaimPaysThePlainAmountAndSaysSo) {
  struct Case {
    const char* name;
    int earlierMisses;  // from two on, the request looks for a full-screen advert first
  };
  const Case cases[] = {{"first miss of the run", 0}, {"no advert either", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsManager::rewardedNotWorkCount = c.earlierMisses;
    SolveWithPresent();
    const int noticesBefore = world_.OpenPopUps<PopUpNoAds>();
    const int present = gameplay_->coinsAnountPresent;
    ToClaimButtons();
    ASSERT_TRUE(driver_.Tap(gameplay_->claimButton));
    EXPECT_EQ(GameData::Instance().coins, 100 + present);
    EXPECT_EQ(world_.OpenPopUps<PopUpNoAds>(), noticesBefore + 1);
    driver_.Advance(1.05);
    EXPECT_TRUE(Shown("next"));
    screen_->SetActive(false);
    driver_.Step();
  }
}

TEST_F(PresentTest, SkippingDuringTheStarGoesStraightToTheClaim) {
  SolveWithPresent();
  driver_.Advance(0.5);
  ASSERT_TRUE(Shown("imageToSkip"));
  ASSERT_TRUE(driver_.Tap(gameplay_->imageToSkip));
  EXPECT_TRUE(Shown("claim"));
  EXPECT_TRUE(Shown("claimButtons"));
  EXPECT_TRUE(Shown("coin"));
  EXPECT_EQ(driver_.TextOf("coinAmount"), std::to_string(gameplay_->coinsAnountPresent));
  // The skip comes at 0.5 seconds, before the sequence would have updated this text, so skipping
  // has to fill in the final state itself.
  EXPECT_EQ(driver_.TextOf("levelProgresText"), "2/3");
  EXPECT_FALSE(Shown("present"));
  EXPECT_FALSE(Blocked());
  // The rest of the sequence does not run on.
  driver_.Advance(6);
  EXPECT_FALSE(Shown("presentAnim"));
  EXPECT_TRUE(Shown("claim"));
}

TEST_F(CompletionTest, SkippingWithoutAPresentShowsTheNextButton) {
  SetUpLevels();
  Enter(0, 0);
  Solve("CAT");
  driver_.Advance(0.5);
  ASSERT_TRUE(driver_.Tap(gameplay_->imageToSkip));
  EXPECT_TRUE(Shown("next"));
  EXPECT_TRUE(Shown("present"));
  EXPECT_FALSE(Blocked());
}

TEST_F(CompletionTest, RatingIsOfferedEveryFifteenSolvesFromTheThird) {
  struct Case {
    int solvedBefore;
    bool rated;
    bool offered;
  };
  const Case cases[] = {{1, false, false}, {2, false, true},  {3, false, false},
                        {17, false, true}, {32, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.solvedBefore + 1);
    Db() = LevelsDataBase();
    SetUpLevels();
    FireStoreData::Instance().prizeInterval = 100;  // no present in the way
    Db().questionSolved = c.solvedBefore;
    GameData::Instance().isRateUs = c.rated;
    Enter(0, 0);
    const int offersBefore = world_.RateUsOpen();
    Solve("CAT");
    driver_.Advance(5);
    EXPECT_EQ(world_.RateUsOpen() > offersBefore, c.offered);
    screen_->SetActive(false);
    driver_.Step();
  }
}

TEST_F(CompletionTest, LastChampionQuestionSetsThePrizeAndLeavesTheQuiz) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  ChampionObject quiz;
  quiz.levelProgress = LevelProgress();
  QuestionProgress first = Question("DOG", "DOGABCEFHI");
  first.isDone = true;
  quiz.levelProgress->levels = {first, Question("COW", "COWABDEFGH")};
  quiz.levelProgress->doneCount = 1;
  Db().championObject = quiz;
  Menu().isChampionEnter = true;
  Enter();
  Solve("COW");
  const ChampionObject& object = *Db().championObject;
  EXPECT_EQ(object.questionSolved, 1);
  EXPECT_TRUE(object.needsToTakePrize);
  EXPECT_EQ(Db().championQuestionSolvedDay, 1);
  EXPECT_EQ(Db().stars, 1);
  EXPECT_EQ(Events(EventsManager::EventFinishQuestionChampion,
                   {{EventsManager::ParameterCount, "1"}, {EventsManager::ParameterAnswer, "COW"}}),
            1);
  EXPECT_FALSE(Shown("toUnlockObject"));
  driver_.Advance(4);
  ASSERT_TRUE(driver_.Tap(gameplay_->next));
  EXPECT_FALSE(Menu().isChampionEnter);
  EXPECT_EQ(world_.ScreenShown(), Screens::levels);
}

class LevelCompletedTest : public GameplayFixture {
 protected:
  PopUpLevelCompleted* Open() {
    world_.popUps->OpenLevelCompleted();
    driver_.Step();
    Node* node = driver_.Find(GameplayPopUpsView::kLevelCompleted);
    return node != nullptr ? node->GetBehaviour<PopUpLevelCompleted>() : nullptr;
  }
  bool Gone() {
    driver_.Advance(0.3);
    return driver_.Find(GameplayPopUpsView::kLevelCompleted) == nullptr;
  }
  PopUpLevelCompleted* Reward() {
    Node* node = driver_.Find(GameplayPopUpsView::kLevelCompleted);
    return node != nullptr ? node->GetBehaviour<PopUpLevelCompleted>() : nullptr;
  }
};

// The level map clears the level's mark as the pop-up opens, and leaving
// the tab writes the records: the reward is owed until it is paid.
TEST_F(LevelCompletedTest, ARunEndedBeforeTheClaimPaysTheRewardOnce) {
  struct Case {
    const char* name;
    bool claimed;
    bool savedOnClose;
    int coinsAtStart;
    bool opensAgain;  // the files still hold the level's mark
  };
  const Case cases[] = {{"tab closed on the present", false, true, 115, false},
                        {"app killed on the present", false, false, 100, true},
                        {"declined, tab closed", true, true, 115, false},
                        {"declined, app killed before a write", true, false, 100, true}};
  // The menu with its level map, which opens the pop-up.
  LevelsScreenView::RegisterTemplates();
  Restart(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData& data = GameData::Instance();
    data.coins = 100;
    data.levelCompleted = 1;
    world_.saves().SaveData();  // as the solve that completed the level
    Menu().GoToScreen(Screens::levels);
    driver_.StepFrames(3);
    ASSERT_EQ(world_.OpenPopUps<PopUpLevelCompleted>(), 1);
    if (c.claimed) {
      driver_.Advance(4.6);
      ASSERT_TRUE(driver_.Tap(Reward()->noThanksButton));
      ASSERT_EQ(GameData::Instance().coins, 115);
    } else {
      driver_.Advance(1.0);
    }
    Restart(c.savedOnClose);
    EXPECT_EQ(GameData::Instance().coins, c.coinsAtStart);
    EXPECT_EQ(CoinCounter(), std::to_string(c.coinsAtStart));
    ASSERT_EQ(world_.OpenPopUps<PopUpLevelCompleted>(), c.opensAgain ? 1 : 0);
    if (c.opensAgain) {
      driver_.Advance(4.6);
      ASSERT_TRUE(driver_.Tap(Reward()->noThanksButton));
      EXPECT_EQ(GameData::Instance().coins, 115);
    }
    Restart(true);
    EXPECT_EQ(GameData::Instance().coins, 115) << "paid again";
    EXPECT_EQ(world_.OpenPopUps<PopUpLevelCompleted>(), 0);
  }
}

TEST_F(LevelCompletedTest, RewardShowsAfterThePresentWithItsClaimButtons) {
  PopUpLevelCompleted* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->claim->ActiveInHierarchy());
  driver_.Advance(3.05);
  EXPECT_TRUE(popUp->claim->ActiveInHierarchy());
  EXPECT_EQ(popUp->coinAmount->text(), "15");
  driver_.Advance(0.5);
  EXPECT_EQ(popUp->claimAmountMultipyText->text(),
            Languagecontroller::Lookup(Languagecontroller::level_completed_claim_button) + " x3");
  EXPECT_FALSE(popUp->noThanksButton->ActiveSelf());
  driver_.Advance(1.05);
  EXPECT_TRUE(popUp->noThanksButton->ActiveSelf());
}

TEST_F(LevelCompletedTest, InArabicTheCoinAmountHasArabicIndicDigits) {
  GameData::Instance().currentLanguage = 9;
  PopUpLevelCompleted* popUp = Open();
  driver_.Advance(3.05);
  EXPECT_EQ(popUp->coinAmount->text(), "\u0661\u0665");  // 15
}

TEST_F(LevelCompletedTest, ClaimPaysOnceAndCloses) {
  struct Case {
    const char* name;
    int way;  // 0 no video, 1 decline, 2 video
    int coins;
  };
  // No video pays the plain reward, as declining does, and says why.
  const Case cases[] = {{"no video", 0, 115}, {"decline", 1, 115}, {"video", 2, 145}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::Instance().coins = 100;
    driver_.platform().analytics.Clear();
    if (c.way == 2) world_.StartAds(true);
    PopUpLevelCompleted* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    driver_.Advance(4.6);
    if (c.way == 1) {
      ASSERT_TRUE(driver_.Tap(popUp->noThanksButton));
    } else {
      ASSERT_TRUE(driver_.Tap(popUp->claimButton));
      driver_.StepFrames(3);
    }
    EXPECT_EQ(GameData::Instance().coins, c.coins);
    EXPECT_EQ(Events(EventsManager::EventRewardedFinish,
                     {{EventsManager::ParameterFrom, "level_completed"}}),
              c.way == 2 ? 1 : 0);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(world_.OpenPopUps<PopUpNoAds>(), c.way == 0 ? 1 : 0);
    if (PopUp* notice = world_.popUps->VisiblePopUp()) notice->ClosePopUp();
    driver_.Advance(0.5);
  }
}

}  // namespace
}  // namespace marbleth
