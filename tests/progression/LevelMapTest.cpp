#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "online/GameHelper.h"
#include "platform/Text.h"
#include "progression/LevelCell.h"
#include "progression/PopUpLevelUnlocked.h"
#include "progression/PopUpNewLevel.h"
#include "tests/presentation/ScreenLayout.h"
#include "tests/progression/LevelMapFixture.h"

namespace marbleth {
namespace {

class LevelMapTest : public LevelMapFixture {
 protected:
  // The index must be in view. The scroll view has nodes only for the cells it shows, so
  // Cell(index) is null for other levels and this dereference would crash; TextIn has the same
  // precondition.
  LevelCell& CellView(int index) { return *Cell(index)->GetBehaviour<LevelCell>(); }
  std::string TextIn(int index, const char* name) {
    return Cell(index)->FindDeep(name)->text()->text();
  }
  // The new-level or unlock pop-up shown now.
  template <typename T>
  T* ShownPopUp() {
    // The result is null both when no pop-up is visible and when the visible one has another type,
    // so a test's check against null also proves which kind was opened.
    PopUp* popUp = popUps->VisiblePopUp();
    return popUp ? dynamic_cast<T*>(popUp) : nullptr;
  }
};

TEST_F(LevelMapTest, OnlyTheCellsInViewExistAndTheyFollowTheScroll) {
  MakeDataBase(200);
  LoadMap();
  ASSERT_EQ(scroll().itemCount(), 200);
  const std::vector<int> first = scroll().VisibleItems();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 0);
  EXPECT_LE(first.size(), 7u) << "a screen holds about five cells";
  Node* content = scroll().content();
  EXPECT_EQ(content->ChildCount(), first.size());

  std::set<Node*> made;
  // Forty steps of 900 move the list 36000 units down, well past level 100. The set gathers the
  // address of each cell node met after a step: it would keep growing if rows got new nodes, but
  // with reuse it stays within two of the first screen's count.
  for (int step = 0; step < 40; ++step) {
    scroll().ScrollBy({0, 900});
    driver.Step();
    for (size_t i = 0; i < content->ChildCount(); ++i) made.insert(content->Child(i));
  }
  const std::vector<int> later = scroll().VisibleItems();
  ASSERT_FALSE(later.empty());
  EXPECT_GT(later.front(), 100);
  EXPECT_LE(made.size(), first.size() + 2) << "cells are reused, not made anew";
  // A reused cell shows its new level.
  const int shown = later.front();
  // Compared by address: the cell must point at the database's own record for the row it now
  // shows, so a reused cell that kept its former level or held a copy would fail here.
  EXPECT_EQ(CellView(shown).levelProgress, &DataBase().levelProgresses[shown]);
  EXPECT_EQ(TextIn(shown, "levelText"), "LEVEL " + std::to_string(shown + 1));
}

TEST_F(LevelMapTest, CellsShowStateProgressAndPrice) {
  LevelsDataBase& db = MakeDataBase(4);
  db.levelProgresses[0].doneCount = 3;
  db.levelProgresses[1].levelState = LevelState::done;
  db.levelProgresses[1].doneCount = kQuestions;
  db.levelProgresses[2].starAmount = 99;
  db.levelProgresses[3].starAmount = 100;
  // With zero stars the menu's start leaves levels 2 and 3 locked. Their thresholds, 99 and 100,
  // lie on the two sides of the step from two digits to three, which the star's position depends
  // on.
  db.stars = 0;
  LoadMap();

  LevelCell& open = CellView(0);
  EXPECT_EQ(open.bgImage->image()->color().a, 1.f);
  EXPECT_TRUE(open.progressionObject->ActiveSelf());
  EXPECT_FALSE(open.lockObject->ActiveSelf());
  EXPECT_FALSE(open.coins->ActiveSelf());
  EXPECT_EQ(TextIn(0, "progressionText"), "3/10");
  const float width = open.progressFill->sizeDelta().x;
  // The fill is slid left by the share still to do: 3 of 10 done gives -(1 - 0.3) = -0.7 of its
  // width. The finished level below, at 10 of 10, has no shift.
  EXPECT_NEAR(open.progressFill->anchoredPosition().x, -width * 0.7f, 1e-3f);
  EXPECT_EQ(TextIn(0, "icon"), "<sprite name=\"2B50\">");
  EXPECT_EQ(open.levelText->text()->fontSizeMin(), 45.f);
  // The clue of the level's first question, in the map's size.
  EXPECT_EQ(TextIn(0, "emojiText"), "<sprite name=\"1F525\">");
  EXPECT_EQ(open.emojiText->text()->fontSize(), 200.f);

  LevelCell& done = CellView(1);
  EXPECT_FLOAT_EQ(done.bgImage->image()->color().a, 127.f / 255.f);
  EXPECT_EQ(TextIn(1, "progressionText"), "DONE ");
  EXPECT_EQ(TextIn(1, "icon"), "<sprite name=\"2705\">") << "a check mark, not colour alone";
  EXPECT_EQ(done.progressFill->anchoredPosition().x, 0.f);

  LevelCell& locked = CellView(2);
  EXPECT_FLOAT_EQ(locked.bgImage->image()->color().a, 127.f / 255.f);
  EXPECT_FALSE(locked.progressionObject->ActiveSelf());
  EXPECT_TRUE(locked.lockObject->ActiveSelf());
  EXPECT_TRUE(locked.coins->ActiveSelf());
  EXPECT_EQ(TextIn(2, "starAmount"), "99");
  EXPECT_EQ(TextIn(2, "coinsAmount"), "60");
  EXPECT_EQ(TextIn(2, "lockIcon"), "<sprite name=\"1F512\">");
  // A two-digit threshold moves the star by 16.9 and the three-digit one leaves it at 0. The price
  // of 60 checked above is the fixture's 40 + 2 * 10.
  EXPECT_FLOAT_EQ(locked.starTransform->anchoredPosition().x, 16.9f);
  EXPECT_EQ(locked.levelText->text()->fontSizeMin(), 18.f);
  EXPECT_EQ(CellView(3).starTransform->anchoredPosition().x, 0.f) << "threshold 100";
}

// One row for each title rule. A title of " " or "" counts as missing and is replaced by the word
// for level in the interface language plus the number. A VIP level takes its title from `titles`
// by language, and falls back to the "en" entry when its language has none.
struct TitleCase {
  const char* name;
  bool vip;
  std::optional<std::map<std::string, std::string>> titles;
  std::string title;
  int language;
  std::string expected;
  bool rightToLeft;
};

TEST_F(LevelMapTest, TitlesFollowTheLevelAndTheInterfaceLanguage) {
  const TitleCase cases[] = {
      {"blank title", false, std::nullopt, " ", 0, "LEVEL 12", false},
      {"empty title in French", false, std::nullopt, "", 1, "NIVEAU 12", false},
      {"own title", false, std::nullopt, "ANIMALS", 0, "ANIMALS", false},
      {"VIP in the interface language", true,
       std::map<std::string, std::string>{{"en", "STARS"}, {"fr", "ETOILES"}}, " ", 1, "ETOILES",
       false},
      {"VIP without the interface language", true,
       std::map<std::string, std::string>{{"en", "STARS"}}, " ", 2, "STARS", false},
      {"VIP with neither the interface language nor English", true,
       std::map<std::string, std::string>{{"fr", "ETOILES"}, {"de", "STERNE"}}, " ", 9, "STERNE",
       false},
      {"blank title in Hebrew", false, std::nullopt, " ", 8, "שלב 21", true},
  };
  LevelsDataBase& db = MakeDataBase(1);
  LoadMap();
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelProgress& level = db.levelProgresses[0];
    level.isVip = c.vip;
    level.titleLang = c.titles;
    level.title = c.title;
    level.levelNum = 12;
    GameData::Instance().currentLanguage = c.language;
    list->ReloadLevels();
    EXPECT_EQ(TextIn(0, "levelText"), c.expected);
    EXPECT_EQ(Cell(0)->FindDeep("levelText")->text()->rightToLeft(), c.rightToLeft);
    EXPECT_EQ(Cell(0)->FindDeep("vip")->ActiveSelf(), c.vip);
  }
}

// Thresholds are inclusive: 9 stars leave the level at 10 locked, 10 stars open it, and 35 stars
// open those at 10, 20 and 30 in one go. `nextLocked` is the index of the first level still
// locked, whose record the menu must point to.
struct StarsCase {
  const char* name;
  int stars;
  std::vector<LevelState> expected;  // levels 0..4 (thresholds 0, 10, 20, 30, 40)
  int nextLocked;                    // -1: none
};

TEST_F(LevelMapTest, TheMenuStartOpensEveryLevelWhoseStarsAreReached) {
  using S = LevelState;
  const StarsCase cases[] = {
      {"no stars", 0, {S::progress, S::locked, S::locked, S::locked, S::locked}, 1},
      {"one below", 9, {S::progress, S::locked, S::locked, S::locked, S::locked}, 1},
      {"exactly one threshold", 10, {S::progress, S::progress, S::locked, S::locked, S::locked}, 2},
      {"several at once after a content update",
       35,
       {S::progress, S::progress, S::progress, S::progress, S::locked},
       4},
      {"all", 400, {S::progress, S::progress, S::progress, S::progress, S::progress}, -1},
  };
  for (const StarsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeDataBase clears the list of databases, which ends the life of the former case's record.
    // The reference is therefore taken anew in each pass, and the stars are set before LoadMap
    // lets the menu read them.
    LevelsDataBase& db = MakeDataBase(5);
    db.stars = c.stars;
    LoadMap();
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(db.levelProgresses[i].levelState, c.expected[i]) << "level " << i;
      // The map's first drawing already shows it.
      if (Cell(static_cast<int>(i))) {
        EXPECT_EQ(CellView(static_cast<int>(i)).lockObject->ActiveSelf(),
                  c.expected[i] == LevelState::locked);
      }
    }
    LevelProgress* expectedNext = c.nextLocked < 0 ? nullptr : &db.levelProgresses[c.nextLocked];
    EXPECT_EQ(menu->nextUnlockedLevel, expectedNext);
    // SetUp runs once per test, not once per case, so the loop itself resets the engine and gives
    // it the screen size again before the next scene load. Until the next LoadMap assigns them,
    // `menu` and `list` still hold the old scene's pointers and must not be used.
    Engine::Reset();
    driver.engine().SetScreen(1080, 1920);
  }
}

TEST_F(LevelMapTest, ADoneLevelStaysDoneAndAVipLevelWithoutThresholdOpens) {
  LevelsDataBase& db = MakeDataBase(3);
  // This level's threshold is 0, so the star rule applies to it too; the start must not turn a
  // done level back into one in progress.
  db.levelProgresses[0].levelState = LevelState::done;
  db.levelProgresses[1].isVip = true;
  // A threshold of 0 is met without any stars, so this level opens at the start and the next one,
  // still at 20, becomes the locked level the menu names.
  db.levelProgresses[1].starAmount = 0;
  LoadMap();
  EXPECT_EQ(db.levelProgresses[0].levelState, LevelState::done);
  EXPECT_EQ(db.levelProgresses[1].levelState, LevelState::progress);
  EXPECT_EQ(menu->nextUnlockedLevel, &db.levelProgresses[2]);
}

struct CoinsCase {
  const char* name;
  int coins;
  bool opens;
};

TEST_F(LevelMapTest, BuyingALockedLevelWithCoins) {
  const CoinsCase cases[] = {
      {"exactly the price", 50, true},
      {"more than the price", 75, true},
      {"one coin short", 49, false},
      {"none", 0, false},
  };
  for (const CoinsCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelsDataBase& db = MakeDataBase(4);  // level 1 costs 50 coins
    GameData& data = GameData::Instance();
    data.coins = c.coins;
    data.totalCoinsSpend = 5;
    LoadMap();
    ASSERT_EQ(menu->nextUnlockedLevel, &db.levelProgresses[1]);
    // Emptied after loading, so that the list compared below holds just the sounds of the two taps
    // and the purchase. The reward sound has to come between the two clicks.
    driver.platform().audio.effects.clear();
    ASSERT_TRUE(driver.Tap(Face(1)));
    auto* popUp = ShownPopUp<PopUpLevelUnlocked>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->levelProgress, &db.levelProgresses[1]);
    driver.Advance(0.3);
    EXPECT_EQ(popUp->starAmount->text()->text(), "10");
    EXPECT_EQ(popUp->coinAmount->text()->text(), "50");
    EXPECT_EQ(popUp->title->text()->text(), "UNLOCK LEVEL");

    ASSERT_TRUE(driver.Tap(popUp->unlockButton));
    EXPECT_TRUE(popUp->isClosing());
    if (c.opens) {
      // Buying takes the price from the purse and adds it to the running total: 75 coins become 25
      // and the total goes from 5 to 55. Exactly 50 coins is enough and leaves 0.
      EXPECT_EQ(data.coins, c.coins - 50);
      EXPECT_EQ(data.totalCoinsSpend, 55);
      EXPECT_EQ(db.levelProgresses[1].levelState, LevelState::progress);
      EXPECT_EQ(menu->nextUnlockedLevel, &db.levelProgresses[2]) << "the next one is named";
      EXPECT_FALSE(Shown(menu->storeScreen));
      EXPECT_TRUE(CellView(1).progressionObject->ActiveSelf()) << "the cell is drawn again";
      EXPECT_EQ(driver.platform().audio.effects,
                (std::vector<std::string>{"click", "social_media_reward", "click"}));
    } else {
      // A failed purchase must change nothing in the data: with 49 coins the purse, the total, the
      // level's state and the menu's next level all stay. The pop-up closes here too, but the
      // store opens.
      EXPECT_EQ(data.coins, c.coins);
      EXPECT_EQ(data.totalCoinsSpend, 5);
      EXPECT_EQ(db.levelProgresses[1].levelState, LevelState::locked);
      EXPECT_EQ(menu->nextUnlockedLevel, &db.levelProgresses[1]);
      EXPECT_TRUE(Shown(menu->storeScreen));
    }
    Engine::Reset();
    driver.engine().SetScreen(1080, 1920);
  }
}

TEST_F(LevelMapTest, TheCoinButtonOfTheUnlockPopUpOpensTheStore) {
  MakeDataBase(3);
  LoadMap();
  ASSERT_TRUE(driver.Tap(Face(1)));
  auto* popUp = ShownPopUp<PopUpLevelUnlocked>();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(0.3);
  ASSERT_TRUE(driver.Tap(popUp->coinButton));
  EXPECT_TRUE(popUp->isClosing());
  EXPECT_TRUE(Shown(menu->storeScreen));
  EXPECT_EQ(DataBase().levelProgresses[1].levelState, LevelState::locked);
}

TEST_F(LevelMapTest, TheInvitationButtonHidesNoLevelsPriceOrLockWhereverTheListIs) {
  using screen_layout::Clip;
  using screen_layout::Overlap;
  for (const screen_layout::Screen& screen : screen_layout::kScreens) {
    SCOPED_TRACE(screen.name);
    driver.engine().SetScreen(screen.width, screen.height);
    MakeDataBase(12);
    LoadMap();
    const Rect button = driver.Find("inviteFriendsButton")->WorldRect();
    const Rect view = driver.Find("levelList")->WorldRect();
    int checked = 0;
    for (int step = 0; step < 12; ++step) {
      for (int index : scroll().VisibleItems()) {
        LevelCell& cell = CellView(index);
        for (Node* part : {cell.lockObject, cell.coins}) {
          if (!part->ActiveInHierarchy()) continue;
          const Rect seen = Clip(part->WorldRect(), view);
          EXPECT_FALSE(Overlap(seen, button))
              << "level " << index + 1 << " " << part->Name() << " " << seen << " under " << button;
          ++checked;
        }
      }
      scroll().ScrollBy({0, 170});
      driver.Step();
    }
    EXPECT_GT(checked, 20);
    Engine::Reset();
    driver.engine().SetScreen(1080, 1920);
  }
}

TEST_F(LevelMapTest, TappingAnOpenLevelOpensItsQuestions) {
  LevelsDataBase& db = MakeDataBase(3);
  // A done level can be entered again just like one in progress. The menu keeps the list index, 1,
  // and not the level's number, which is 2.
  db.levelProgresses[1].levelState = LevelState::done;
  LoadMap();
  driver.platform().audio.effects.clear();
  ASSERT_TRUE(driver.Tap(Face(1)));
  driver.Step();
  EXPECT_EQ(menu->currentLevelIndex, 1);
  EXPECT_EQ(menu->screen(), Screens::celebs);
  EXPECT_EQ(driver.platform().audio.effects, std::vector<std::string>{"click"});
  EXPECT_EQ(popUps->VisiblePopUp(), nullptr);
}

TEST_F(LevelMapTest, ALevelUnlockedByStarsIsAnnouncedWhenTheMapComesBack) {
  LevelsDataBase& db = MakeDataBase(12);
  LoadMap();
  Go(Screens::celebs);
  // A solved question reached level 1's threshold (the question screen's part).
  db.stars = 10;
  db.levelProgresses[1].levelState = LevelState::progress;
  menu->isNewLevelOpen = true;
  // The menu must still point to level 1 here, although its state is already progress. The pointer
  // moves to level 2 when the pop-up that announces level 1 opens; moved earlier, it would no
  // longer match the announced level.
  ASSERT_EQ(menu->nextUnlockedLevel, &db.levelProgresses[1]);

  Go(Screens::levels);
  EXPECT_FALSE(menu->isNewLevelOpen);
  auto* popUp = ShownPopUp<PopUpNewLevel>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->levelProgress, &db.levelProgresses[1]);
  EXPECT_EQ(popUp->levelName->text()->text(), "LEVEL 2");
  EXPECT_EQ(popUp->title->text()->text(), "LEVEL UNLOCKED");
  EXPECT_EQ(menu->nextUnlockedLevel, &db.levelProgresses[2]) << "moved on when it opened";

  ASSERT_TRUE(driver.Tap(popUp->startButton));
  EXPECT_TRUE(popUp->isClosing());
  // Level 2 (index 1) is near the top: the scroll ends at once.
  EXPECT_FALSE(Shown(list->imageBlock));
  EXPECT_EQ(scroll().content()->anchoredPosition().y, 0.f);
}

TEST_F(LevelMapTest, ScrollingToALevelEasesThereWithTapsBlocked) {
  MakeDataBase(40);
  LoadMap();
  scroll().ScrollBy({0, 2000});
  driver.Step();
  // The target at index 20 is 18 cells down, which leaves two rows above it in view. The list
  // returns to the top first, so the distance counts from 0 and not from the 2000 scrolled before.
  list->ScrollToLevel(20);
  EXPECT_TRUE(Shown(list->imageBlock));
  EXPECT_EQ(scroll().content()->anchoredPosition().y, 0.f) << "the list starts again at the top";
  const float distance = LevelsScrollRect::ScrollDistance(LevelsScrollRect::kCellHeight, 20, 40);
  EXPECT_EQ(distance, 18 * LevelsScrollRect::kCellHeight);
  const float seconds = LevelsScrollRect::ScrollSeconds(20, 40);
  EXPECT_FLOAT_EQ(seconds, 2.f);
  driver.Advance(1.0);
  const float halfway = scroll().content()->anchoredPosition().y;
  // A smooth step is at exactly half its way at half time, but also at its fastest, 1.5 times the
  // average speed. The 3% tolerance thus allows a timing error of about 2% of the 2 seconds, or
  // 0.04 s.
  EXPECT_NEAR(halfway, distance / 2, distance * 0.03f) << "smooth step at half time";
  EXPECT_TRUE(Shown(list->imageBlock));
  // The total is now 2.2 s, past the 2 s of the scroll, so the block on taps must be gone.
  driver.Advance(1.2);
  EXPECT_FALSE(Shown(list->imageBlock));
  EXPECT_NEAR(scroll().content()->anchoredPosition().y, distance, 1.f);
  const std::vector<int> visible = scroll().VisibleItems();
  EXPECT_NE(std::find(visible.begin(), visible.end(), 20), visible.end());
}

TEST_F(LevelMapTest, ScrollDistanceAndDurationTable) {
  const float h = 100;
  EXPECT_EQ(LevelsScrollRect::ScrollDistance(h, 1, 40), -100.f) << "second level: none";
  // The distances fit (index - 2) rows, capped at (count - 5) rows. Index 39 of 40 would ask for
  // 37 rows but gets 35, or 3500. Index 1 gives a negative distance, for which the map has nothing
  // to scroll.
  EXPECT_EQ(LevelsScrollRect::ScrollDistance(h, 2, 40), 0.f);
  EXPECT_EQ(LevelsScrollRect::ScrollDistance(h, 39, 40), 3500.f) << "the end stops it";
  EXPECT_FLOAT_EQ(LevelsScrollRect::ScrollSeconds(0, 40), 1.f);
  // The durations fit 1 + 2 * index / count seconds with the fraction capped at 1, so index 80 of
  // 40 takes no longer than index 40.
  EXPECT_FLOAT_EQ(LevelsScrollRect::ScrollSeconds(40, 40), 3.f);
  EXPECT_FLOAT_EQ(LevelsScrollRect::ScrollSeconds(80, 40), 3.f);
}

TEST_F(LevelMapTest, ANewPlayerSeesTheFingerOnTheFirstLevelUntilATap) {
  MakeDataBase(5);
  // This must follow MakeDataBase, which marks the tutorial as finished, and precede LoadMap,
  // where the map decides whether to show the finger.
  NewPlayer();
  LoadMap();
  ASSERT_TRUE(list->isTutorialActive);
  EXPECT_TRUE(GameHelper::Instance()->isFingerTutorial);
  EXPECT_TRUE(Shown(list->tutorialFingerParent));
  ASSERT_NE(list->finger(), nullptr);
  EXPECT_EQ(list->finger()->Parent(), Cell(0));
  // Only the lifted first cell takes taps above the dimmer.
  EXPECT_FALSE(driver.Tap(Face(1)));
  EXPECT_EQ(popUps->VisiblePopUp(), nullptr);
  ASSERT_TRUE(driver.Tap(Face(0)));
  EXPECT_FALSE(list->isTutorialActive);
  EXPECT_FALSE(Shown(list->tutorialFingerParent));
  driver.Step();
  EXPECT_EQ(list->finger(), nullptr);
  // The tap also leaves the map, so the first cell may no longer exist; the check then passes. If
  // the cell is still there, it must have given up its lifted sorting.
  EXPECT_FALSE(Cell(0) && Cell(0)->overrideSorting());
}

TEST_F(LevelMapTest, TheFingerIsNotShownOnceAQuestionIsSolvedOrTheTutorialIsDone) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    LevelsDataBase& db = MakeDataBase(5);
    NewPlayer();
    // Each variant changes one condition alone: first a solved question with the tutorial
    // unfinished, then a finished tutorial with no question solved.
    if (variant == 0) db.questionSolved = 1;
    if (variant == 1) GameData::Instance().isFinishTutorial = true;
    LoadMap();
    EXPECT_FALSE(list->isTutorialActive);
    EXPECT_FALSE(Shown(list->tutorialFingerParent));
    EXPECT_EQ(list->finger(), nullptr);
    Engine::Reset();
    driver.engine().SetScreen(1080, 1920);
  }
}

TEST_F(LevelMapTest, TheRatingBannerMovesTheListDown) {
  LevelsDataBase& db = MakeDataBase(5);
  db.questionSolved = 3;
  GameData::Instance().isFinishTutorial = true;
  LevelsScreenView::RegisterTemplates();
  CelebScreenView::RegisterTemplates();
  LoadMenu();
  list = LevelsScrollRect::Instance;
  ASSERT_NE(list->rateUsMenu, nullptr);
  EXPECT_TRUE(list->rateUsMenu->ActiveSelf());
  Node* view = list->_recyclableScrollRect->node();
  const float bannerTop = view->WorldRect().y + view->WorldRect().height;
  // The same view is measured before and after the regular padding is restored. Its top is y +
  // height with y growing upwards, so the banner puts it 713 - 484 = 229 units lower.
  list->ScrollRectPaddingFix();
  const float regularTop = view->WorldRect().y + view->WorldRect().height;
  EXPECT_FLOAT_EQ(regularTop - bannerTop, 713.f - 484.f);
  // The strip lies between the entries and the padded top of the list.
  const Rect strip = list->rateUsMenu->WorldRect();
  EXPECT_GE(strip.y, bannerTop);
  EXPECT_LE(strip.y + strip.height, regularTop + 229.f);
}

TEST_F(LevelMapTest, TheEntriesFollowTheRemoteSwitches) {
  // The switches are set before loading, so the entries are built under them. The fixture resets
  // this shared data around each test, which keeps them from reaching other tests.
  FireStoreData::Instance().championsQuizIsOn = false;
  FireStoreData::Instance().leaderboardIsOn = true;
  MakeDataBase(2);
  LoadMap();
  EXPECT_FALSE(driver.IsShown("championEntry"));
  EXPECT_TRUE(driver.IsShown("leaderBoardEntry"));
  ASSERT_TRUE(driver.Tap("luckyWheelEntry"));
  driver.Step();
  EXPECT_EQ(menu->screen(), Screens::luckyWheel);
}

}  // namespace
}  // namespace marbleth
