/*
 * Checks the question picker of a level, reached through the level map in the main menu. A test
 * prepares the level data, loads the map and opens a level by tapping its cell; the picker then
 * fills its grid from that level. Tapping a question stores the level and question index in the
 * menu and moves on to the game screen. The picker also remembers its scroll place for the same
 * level and shows a finger hint to new players.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/LayoutGroup.h"
#include "platform/Text.h"
#include "progression/CelebCell.h"
#include "tests/progression/LevelMapFixture.h"

namespace marbleth {
namespace {

class CelebScreenTest : public LevelMapFixture {
 protected:
  // Opens the level through its cell on the map, as the player does.
  void OpenLevel(int index) {
    if (menu->screen() != Screens::levels) Go(Screens::levels);
    list->ScrollToLevel(index);
    // Time passes between the scroll and the tap so that the level's cell is at rest where the
    // driver taps.
    driver.Advance(3.5);
    ASSERT_TRUE(driver.Tap(Face(index)));
    driver.Advance(0.3);
    ASSERT_EQ(menu->screen(), Screens::celebs);
    picker = Picker();
    ASSERT_NE(picker, nullptr);
  }
  Node* CellNode(size_t i) { return picker->content->Child(i); }
  CelebCell& CellView(size_t i) { return *CellNode(i)->GetBehaviour<CelebCell>(); }
  // Skips cells already marked for destruction, because they can still be children of the content
  // until the engine removes them.
  size_t LiveCells() {
    size_t n = 0;
    for (size_t i = 0; i < picker->content->ChildCount(); ++i) {
      if (!picker->content->Child(i)->IsDestroyRequested()) ++n;
    }
    return n;
  }

  CelebScreen* picker = nullptr;
};

TEST_F(CelebScreenTest, ShowsTheLevelsQuestionsWithDoneMarksAndHeader) {
  LevelsDataBase& db = MakeDataBase(3);
  LevelProgress& level = db.levelProgresses[0];
  level.levels[0].isDone = true;
  level.levels[4].isDone = true;
  // The count is stored apart from the isDone flags, so it is set by hand to agree with the two
  // marks above.
  level.doneCount = 2;
  LoadMap();
  OpenLevel(0);

  ASSERT_EQ(LiveCells(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CellView(i).doneImage->ActiveSelf(), i == 0 || i == 4);
    const std::string expected =
        i % 2 ? "<sprite name=\"1F600\"><sprite name=\"1F601\">" : "<sprite name=\"1F525\">";
    EXPECT_EQ(CellView(i).emojiText->text()->text(), expected);
    // A question with two sprites uses the smaller font size, 200 instead of 250.
    EXPECT_EQ(CellView(i).emojiText->text()->fontSize(), i % 2 ? 200.f : 250.f);
  }
  EXPECT_EQ(picker->levelNum->text()->text(), "LEVEL 1");
  EXPECT_EQ(picker->levelProgresText->text()->text(), "2/10");
  const float width = picker->progressFill->sizeDelta().x;
  // With 2 of 10 done, the fill is pushed left by the missing 8 / 10 of its width.
  EXPECT_NEAR(picker->progressFill->anchoredPosition().x, -width * 0.8f, 1e-3f);
  // Three a row.
  const Rect a = CellNode(0)->WorldRect();
  // Cells 0 and 2 share a row, and cell 3 starts the next one below at the same x, which proves
  // three columns.
  const Rect b = CellNode(2)->WorldRect();
  const Rect c = CellNode(3)->WorldRect();
  EXPECT_FLOAT_EQ(a.y, b.y);
  EXPECT_LT(c.y, a.y);
  EXPECT_FLOAT_EQ(c.x, a.x);
  EXPECT_GE(a.width, 132.f);
  EXPECT_FLOAT_EQ(a.x, 24.f) << "the grid fills the screen's width";
  EXPECT_FLOAT_EQ(b.x + b.width, 1080.f - 24.f);
}

TEST_F(CelebScreenTest, PickingAQuestionRecordsItAndOpensTheQuestionScreen) {
  LevelsDataBase& db = MakeDataBase(3);
  db.levelProgresses[1].levelState = LevelState::progress;
  db.levelProgresses[1].levels[5].isDone = true;
  LoadMap();
  OpenLevel(1);
  // Drops the sounds made on the way here, so that the list checked below belongs to this tap
  // alone.
  driver.platform().audio.effects.clear();
  ASSERT_TRUE(driver.Tap(CellNode(7)));
  driver.Step();
  EXPECT_EQ(menu->currentLevelIndex, 1);
  EXPECT_EQ(menu->currentCelebIndex, 7);
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
  EXPECT_EQ(driver.platform().audio.effects, std::vector<std::string>{"click"});

  // A solved question stays selectable.
  Go(Screens::celebs);
  ASSERT_TRUE(driver.Tap(CellNode(5)));
  driver.Step();
  EXPECT_EQ(menu->currentCelebIndex, 5);
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
}

TEST_F(CelebScreenTest, AnotherLevelOpensAtTheRowOfItsFirstUnsolvedQuestion) {
  LevelsDataBase& db = MakeDataBase(3);
  for (int level = 0; level < 2; ++level) {
    db.levelProgresses[level].levelState = LevelState::progress;
    for (int q = 0; q < 7; ++q) db.levelProgresses[level].levels[q].isDone = true;
  }
  db.levelProgresses[1].levels[8].isDone = true;  // past the first unsolved: not counted
  LoadMap();
  OpenLevel(1);
  const LayoutGroup& grid = *picker->gridLayoutGroup;
  const float pitch = grid.cellSize().y + grid.gridSpacing().y;
  // Seven leading questions are done, so the first unsolved has index 7 and sits in row 7 / 3 = 2.
  // The offset is two row pitches plus one spacing.
  const float expected = pitch * 2 + grid.gridSpacing().y;
  EXPECT_FLOAT_EQ(picker->content->anchoredPosition().y, expected);
  // Question 8 is done but follows the gap at 7. Counting it would give 8, which is also in row 2,
  // so the scroll offset could not reveal the mistake and the count is checked directly.
  EXPECT_EQ(CelebScreen::LeadingDoneCount(db.levelProgresses[1]), 7);

  // The same level again keeps where the player left it.
  picker->scrollRect->ScrollBy({0, -100});
  const float left = picker->content->anchoredPosition().y;
  Go(Screens::levels);
  OpenLevel(1);
  EXPECT_FLOAT_EQ(picker->content->anchoredPosition().y, left);
  // Another level scrolls again.
  Go(Screens::levels);
  OpenLevel(0);
  // Level 0 also has seven leading questions done, so it shares the expected offset; the content
  // had been left elsewhere, so matching it takes a new scroll.
  EXPECT_FLOAT_EQ(picker->content->anchoredPosition().y, expected);
}

TEST_F(CelebScreenTest, TheCellCountFollowsTheLevel) {
  LevelsDataBase& db = MakeDataBase(3);
  db.levelProgresses[1].levelState = LevelState::progress;
  db.levelProgresses[2].levelState = LevelState::progress;
  db.levelProgresses[1].levels.resize(4);
  // The three added questions are copies of the first one, so they have real content to show.
  db.levelProgresses[2].levels.resize(13, db.levelProgresses[2].levels[0]);
  db.levelProgresses[2].levels[12].isDone = true;
  LoadMap();
  OpenLevel(0);
  EXPECT_EQ(LiveCells(), 10u);
  // The order 10, 4, 13 makes the grid first lose cells and then gain more than it had at the
  // start.
  OpenLevel(1);
  EXPECT_EQ(LiveCells(), 4u);
  driver.Step();
  EXPECT_EQ(picker->content->ChildCount(), 4u);
  OpenLevel(2);
  EXPECT_EQ(LiveCells(), 13u);
  EXPECT_TRUE(CellView(12).doneImage->ActiveSelf());
  picker->scrollRect->SetVerticalNormalizedPosition(0);  // the last row into view
  driver.Step();
  ASSERT_TRUE(driver.Tap(CellNode(12)));
  EXPECT_EQ(menu->currentCelebIndex, 12);
}

TEST_F(CelebScreenTest, TheFingerShowsOnceForANewPlayerAndGoesOnAnyTap) {
  MakeDataBase(2);
  NewPlayer();
  LoadMap();
  ASSERT_TRUE(driver.Tap(Face(0)));  // also ends the map's finger
  driver.Advance(0.3);
  picker = Picker();
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(picker->finger(), nullptr);
  // The flag is already set while the finger is still showing, so it records that the hint was
  // given and not that it was dismissed.
  EXPECT_TRUE(picker->finishFingerTutorial);
  ASSERT_TRUE(driver.Tap(CellNode(3)));
  driver.Step();
  EXPECT_EQ(picker->finger(), nullptr);
  Go(Screens::celebs);
  EXPECT_EQ(picker->finger(), nullptr) << "once per screen";
}

TEST_F(CelebScreenTest, NoFingerOnceAQuestionIsSolvedOrTheQuestionHintWasShown) {
  // Either condition alone must suppress the finger: a solved question in the first pass, the hint
  // flag in the second.
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    LevelsDataBase& db = MakeDataBase(2);
    if (variant == 0) db.questionSolved = 1;
    if (variant == 1) GameData::Instance().isFingerTutorial = true;
    LoadMap();
    OpenLevel(0);
    EXPECT_EQ(picker->finger(), nullptr);
    // Drops the first variant's scene so that the next pass loads its own map; the screen size and
    // the hint flag are then set again for it.
    Engine::Reset();
    driver.engine().SetScreen(1080, 1920);
    GameData::Instance().isFingerTutorial = false;
  }
}

}  // namespace
}  // namespace marbleth
