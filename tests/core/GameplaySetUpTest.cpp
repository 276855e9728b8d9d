#include <map>
#include <string>
#include <vector>

#include "platform/PictureCatalog.h"
#include "presentation/CluePictures.h"
#include "presentation/Languagecontroller.h"
#include "tests/core/GameplayFixture.h"

namespace marbleth {
namespace {

using LC = Languagecontroller;

class GameplaySetUpTest : public GameplayFixture {};

TEST_F(GameplaySetUpTest, EnteringShowsTheChosenQuestionWithItsHeadingAndProgress) {
  QuestionProgress solved = Question("DOG", "DOGABCEFHI");
  solved.isDone = true;
  // The second argument, 4, is the number in the heading; it is independent of the level's index,
  // which is 0 here.
  AddLevel({Question("CAT", "CATXYZQRSW"), solved, Question("COW", "COWABDEFGH")}, 4);
  Enter(0, 2);

  EXPECT_EQ(&Shown(), &Db().levelProgresses[0].levels[2]);
  EXPECT_FALSE(gameplay_->isChampionNow);
  EXPECT_EQ(driver_.TextOf("levelNum"), LC::Lookup(LC::level_title) + " 4");
  // One of three questions is solved. The shown question is the third, so the text counts solved
  // questions and not the position in the level.
  EXPECT_EQ(driver_.TextOf("levelProgresText"), "1/3");
  Node* fill = gameplay_->progressFill;
  // The bar is filled by sliding it: at 1/3 solved it sits two thirds of its own width to the
  // left, and at 3/3 the offset would be 0.
  EXPECT_FLOAT_EQ(fill->anchoredPosition().x, -(fill->Width() * (1 - 1.f / 3)));
  EXPECT_EQ(driver_.TextOf("emojiText"), "<sprite name=\"1F600\"><sprite name=\"1F602\">");
  EXPECT_EQ(driver_.TextOf("categoryText"), "Test");
  EXPECT_EQ(gameplay_->keyboardObjects.size(), 10u);
  EXPECT_EQ(driver_.TextOf("next/nextText"), LC::Lookup(LC::next_button));
  EXPECT_EQ(driver_.TextOf("claimButton/claimButtonText"),
            LC::Lookup(LC::level_completed_claim_button) + " x5");

  // Indices that name no question show nothing new.
  Enter(3, 0);
  // Only level 0 exists, so index 3 is out of range. The previous question's keys must be gone as
  // well, not left on screen.
  EXPECT_TRUE(gameplay_->keyboardObjects.empty());
}

TEST_F(GameplaySetUpTest, AQuestionOnScreenWarmsUpItsDatabasesPicturesOnce) {
  std::vector<std::vector<std::string>> asked;
  CluePictures::Reset();  // earlier questions of this run may have warmed it up
  PictureCatalog::SetSiteFiles({"emoji/1f600.png", "emoji/1f602.png", "emoji/1f436.png"});
  // The warmer captures the local list by reference, so it must not be called after this test has
  // returned.
  PictureCatalog::SetWarmer([&](const std::vector<std::string>& files) { asked.push_back(files); });
  QuestionProgress dog = Question("DOG", "DOGABCEFHI");
  dog.questionText = "\U0001F436";
  AddLevel({Question("CAT", "CATXYZQRSW")});
  AddLevel({dog});
  Enter(0, 0);
  // The second level belongs to the same database, so entering it must not ask for the pictures
  // again.
  Enter(1, 0);
  ASSERT_EQ(asked.size(), 1u) << "once per database a run";
  EXPECT_EQ(asked[0],
            (std::vector<std::string>{"emoji/1f600.png", "emoji/1f602.png", "emoji/1f436.png"}))
      << "every level's clues, not only the shown question's";
  CluePictures::Reset();
  PictureCatalog::Clear();
}

TEST_F(GameplaySetUpTest, HeadingComesFromTheVipTitleTheLevelTitleOrTheNumber) {
  struct Case {
    const char* name;
    bool vip;
    std::map<std::string, std::string> titleLang;
    const char* title;
    std::string heading;
  };
  const Case cases[] = {
      {"vip in the interface language", true, {{"en", "Space"}, {"fr", "Espace"}}, " ", "Space"},
      {"vip without the language shows en",
       true,
       {{"fr", "Espace"}, {"en", "Stars"}},
       " ",
       "Stars"},
      {"vip with neither shows its first title",
       true,
       {{"fr", "Espace"}, {"de", "Weltraum"}},
       " ",
       "Weltraum"},
      {"own title", false, {}, "Animals", "Animals"},
      {"blank title shows the number", false, {}, "  ", LC::Lookup(LC::level_title) + " 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    LevelProgress& level = AddLevel({Question("CAT", "CATXYZQRSW")}, 7);
    level.isVip = c.vip;
    if (c.vip) level.titleLang = c.titleLang;
    level.title = c.title;
    Enter();
    EXPECT_EQ(driver_.TextOf("levelNum"), c.heading);
  }

  // In Arabic the heading of a title in another language is shown as it is.
  GameData::Instance().currentLanguage = 9;
  Db().levelProgresses.clear();
  LevelProgress& level = AddLevel({Question("CAT", "CATXYZQRSW")}, 7);
  level.isVip = true;
  level.titleLang = std::map<std::string, std::string>{{"fr", "Espace"}, {"he", "חלל"}};
  Enter();
  EXPECT_EQ(driver_.TextOf("levelNum"), "Espace");
  EXPECT_FALSE(gameplay_->levelNum->rightToLeft());
}

TEST_F(GameplaySetUpTest, ChampionQuizShowsItsFirstUnsolvedQuestion) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  ChampionObject quiz;
  quiz.levelProgress = LevelProgress();
  QuestionProgress first = Question("DOG", "DOGABCEFHI");
  first.isDone = true;
  quiz.levelProgress->levels = {first, Question("COW", "COWABDEFGH")};
  Db().championObject = quiz;
  Menu().isChampionEnter = true;
  Enter();

  EXPECT_TRUE(gameplay_->isChampionNow);
  EXPECT_EQ(Shown().answer, "COW");
  EXPECT_EQ(driver_.TextOf("levelNum"), LC::Lookup(LC::champions_quiz_title));
}

TEST_F(GameplaySetUpTest, ChampionPauseAndResumeKeepTheSharedHeartsInStep) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  ChampionObject quiz;
  quiz.levelProgress = LevelProgress();
  quiz.levelProgress->levels = {Question("DOG", "DOGABCEFHI"), Question("COW", "COWABDEFGH")};
  Db().championObject = quiz;
  Menu().isChampionEnter = true;
  Enter();
  Press("ABC");
  driver_.Advance(1.1);
  const auto& levels = Db().championObject->levelProgress->levels;
  EXPECT_EQ(levels[1].lifeNum, 7);  // a lost heart is everyone's

  driver_.engine().ApplicationPause(true);
  EXPECT_EQ(levels[0].lifeNum, 6);
  EXPECT_EQ(levels[1].lifeNum, 6);
  driver_.engine().ApplicationPause(false);
  EXPECT_EQ(levels[0].lifeNum, 7);
  EXPECT_EQ(levels[1].lifeNum, 7);
  EXPECT_EQ(levels[1].timeNextLifeLocal, levels[0].timeNextLifeLocal);

  // With no hearts a pause takes none, and the resume gives none.
  Db().championObject->levelProgress->levels[0].lifeNum = 0;
  Db().championObject->levelProgress->levels[1].lifeNum = 0;
  driver_.engine().ApplicationPause(true);
  EXPECT_EQ(levels[0].lifeNum, 0);
  driver_.engine().ApplicationPause(false);
  EXPECT_EQ(levels[0].lifeNum, 0);
  EXPECT_EQ(levels[1].lifeNum, 0);

  // Outside the quiz a pause leaves the hearts alone.
  Menu().isChampionEnter = false;
  Enter();
  driver_.engine().ApplicationPause(true);
  EXPECT_EQ(Shown().lifeNum, GameConsts::LIFE_NUM_VIP);
}

// Letters of the tiles of a row, left to right as drawn.
std::string RowText(Gameplay& g, int row) {
  std::string out;
  // Children are read in sibling order, which the row layout draws from left to right. Inactive
  // tiles are skipped because they take no part in the row.
  for (const auto& tile : g.tileParents[static_cast<size_t>(row)]->Children()) {
    if (!tile->ActiveSelf()) continue;
    // A tile's slot is its position in tilesObjects, not in its row, and slots run on across rows:
    // in GREEN APPLE the A of APPLE is slot 5. A child not found there has no slot and is a
    // separator.
    const auto slot = std::find(g.tilesObjects.begin(), g.tilesObjects.end(), tile.get());
    if (slot == g.tilesObjects.end()) {
      out += tile->Child(0)->text()->text();  // a separator
      continue;
    }
    const int index = static_cast<int>(slot - g.tilesObjects.begin());
    out += CodePointToUtf8(WordleGame::answerArray[static_cast<size_t>(index)]);
  }
  return out;
}

// A single row always uses the lower parent, moved to height 0, and leaves the upper one empty.
// With two rows the lower parent keeps its normal height. A right-to-left row is reversed within
// itself, so the first word still stands in the upper row.
TEST_F(GameplaySetUpTest, TilesGoToOneOrTwoRowsAndRightToLeftRowsAreReversed) {
  struct Case {
    const char* name;
    const char* answer;
    const char* keys;
    const char* lang;
    const char* upper;  // drawn left to right
    const char* lower;
    float lowerY;
  };
  const Case cases[] = {
      {"one word", "HORSE", "HORSEABCDF", "en", "", "HORSE", 0},
      {"two rows", "GREEN APPLE", "GREENAPPLE", "en", "GREEN", "APPLE", Gameplay::kSecondRowY},
      {"hebrew one row", "שלום", "שלוםאבגדהז", "he", "", "םולש", 0},
      {"hebrew two rows, each reversed", "אבטיח ירוקים", "אבטיחירוקימג", "he", "חיטבא", "םיקורי",
       Gameplay::kSecondRowY},
      {"separator stays in its row", "L'ÉTÉ", "LÉTÉABCDFG", "fr", "", "L'ÉTÉ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question(c.answer, c.keys, c.lang)});
    Enter();
    EXPECT_EQ(RowText(*gameplay_, 0), c.upper);
    EXPECT_EQ(RowText(*gameplay_, 1), c.lower);
    EXPECT_FLOAT_EQ(gameplay_->tileParents[1]->anchoredPosition().y, c.lowerY);
  }
}

TEST_F(GameplaySetUpTest, RightToLeftAnswerShowsSlotZeroOnTheRight) {
  AddLevel({Question("שלום", "שלוםאבגדהז", "he")});
  Enter();
  // Slots are numbered in reading order for either direction; the drawing order alone changes.
  // Slot 0 is therefore the first letter of the word and has the larger x.
  Node* slot0 = gameplay_->tilesObjects[0];
  Node* slot3 = gameplay_->tilesObjects[3];
  EXPECT_GT(slot0->WorldRect().x, slot3->WorldRect().x);
  // A placed letter goes to slot 0, drawn on the right.
  Press("ש");
  EXPECT_EQ(gameplay_->LetterOnTile(0)->GetLetter(), "ש");
}

// Tiles keep their 100 side while the row fits. ELEPHANT needs 8 x 100 + 7 x 10 + 20 = 890 of
// 1040, whereas ten tiles would need 1110 and have to shrink. A separator counts as half a tile,
// which gives the 12.5 in the case below.
TEST_F(GameplaySetUpTest, TilesShrinkOnlyWhenARowOverflows) {
  // Rows are 1040 wide with insets 10 + 10 and spacing 10.
  struct Case {
    const char* name;
    const char* answer;
    const char* keys;
    float side;  // of a normal tile
  };
  const Case cases[] = {
      {"fits", "ELEPHANT", "ELEPHANTXY", 100},
      // 12 tiles and 1 separator: (1040 - 20 - 12 x 10) / 12.5 = 72.
      {"twelve and a hyphen", "ABCDEFGHIJK-L", "ABCDEFGHIJKLXXXXXX", 72},
      // 16 tiles: (1040 - 20 - 15 x 10) / 16 = 54.375.
      {"sixteen", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPXX", 54.375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question(c.answer, c.keys)});
    Enter();
    // tilesObjects holds the letter tiles without the separators, so one side length fits the
    // whole list.
    for (Node* tile : gameplay_->tilesObjects) {
      EXPECT_FLOAT_EQ(tile->sizeDelta().x, c.side);
      EXPECT_FLOAT_EQ(tile->sizeDelta().y, c.side);
    }
  }
}

TEST_F(GameplaySetUpTest, KeyboardCellsFollowTheKeyCountOnScreen) {
  struct Case {
    const char* keys;
    float width;
  };
  // Ten keys make five columns at the full 140 width; eighteen make nine columns, which fit at
  // 105. The height is 130 in both cases.
  const Case cases[] = {{"CATXYZQRSW", 140}, {"ABCDEFGHIJKLMNOPQR", 105}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Db().levelProgresses.clear();
    AddLevel({Question("CAT", c.keys)});
    Enter();
    for (Letter* key : gameplay_->keyboardObjects) {
      // The size is read from the key's parent, the grid cell, because the grid sizes the cells
      // and not the keys inside them.
      EXPECT_FLOAT_EQ(key->node()->Parent()->Width(), c.width);
      EXPECT_FLOAT_EQ(key->node()->Parent()->Height(), 130);
    }
    // Two rows of keys.
    const float top = gameplay_->keyboardObjects.front()->node()->WorldRect().y;
    const float bottom = gameplay_->keyboardObjects.back()->node()->WorldRect().y;
    // World y grows upwards, so the first key, in the upper row, has the larger value.
    EXPECT_GT(top, bottom);
  }
}

TEST_F(GameplaySetUpTest, FingerHintPointsAtTheFirstLetterOfTheFirstQuestionOnce) {
  // The flag means that the hint has been shown. It must be false before Enter, which sets it to
  // true as it creates the finger.
  GameData::Instance().isFingerTutorial = false;
  AddLevel({Question("CAT", "XYZCATQRSW"), Question("DOG", "DOGABCEFHI")});
  Enter();
  ASSERT_NE(gameplay_->finger, nullptr);
  // C is the first letter of CAT and sits at index 3 in XYZCATQRSW, so the finger hangs on that
  // key and not on the first one.
  EXPECT_EQ(gameplay_->finger->Parent(), gameplay_->keyboardObjects[3]->node());
  EXPECT_EQ(gameplay_->finger->sortingOrder(), Gameplay::kFingerSortingOrder);
  EXPECT_TRUE(GameData::Instance().isFingerTutorial);

  // A is not the key pointed at, yet the press still removes the hint. The step that follows lets
  // the node leave the scene.
  Press("A");
  driver_.Step();
  EXPECT_EQ(gameplay_->finger, nullptr);
  EXPECT_EQ(driver_.Find("finger"), nullptr);
  Enter(0, 1);
  EXPECT_EQ(gameplay_->finger, nullptr);
}

TEST_F(GameplaySetUpTest, ClueEnlargesOnItsBackdropAndGoesBack) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  Enter();
  Node* clue = gameplay_->imageParent;
  ASSERT_TRUE(driver_.Tap(clue));
  EXPECT_TRUE(gameplay_->isBigImageMode);
  EXPECT_EQ(clue->Parent(), gameplay_->bigImageBackground);
  EXPECT_FLOAT_EQ(clue->localScale().x, Gameplay::kClueZoom);
  EXPECT_TRUE(driver_.IsShown("bigImageBackground"));

  ASSERT_TRUE(driver_.Tap(clue));
  EXPECT_FALSE(gameplay_->isBigImageMode);
  EXPECT_EQ(clue->Parent(), gameplay_->mainGameTransform);
  EXPECT_EQ(clue->SiblingIndex(), 0);
  EXPECT_FLOAT_EQ(clue->localScale().x, 1);
  EXPECT_FALSE(driver_.IsShown("bigImageBackground"));
  EXPECT_EQ(Sounds("click"), 2);
}

TEST_F(GameplaySetUpTest, ShareUsesTheShareSheetOrTheClipboardWithANote) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  FireStoreData::Instance().share_link = "https://example.test/get";
  Enter();
  // The share button belongs to a finished question, so it is switched on by hand to test it
  // without a solve.
  gameplay_->shareLink->SetActive(true);
  ASSERT_TRUE(driver_.Tap(gameplay_->shareLink));
  ASSERT_EQ(driver_.platform().share.shared.size(), 1u);
  std::string expected = LC::Lookup(LC::share_text);
  // The answer takes the place of the three characters "{0}". The text must contain them: if find
  // fails, replace throws std::out_of_range.
  expected.replace(expected.find("{0}"), 3, "CAT");
  expected += " https://example.test/get";
  EXPECT_EQ(driver_.platform().share.shared[0].second, expected);
  EXPECT_FALSE(driver_.IsShown("shareToast"));

  // Without a share sheet: the clipboard, and a note on screen that says so.
  driver_.platform().share.hasSheet = false;
  ASSERT_TRUE(driver_.Tap(gameplay_->shareLink));
  // The count stays at one, so the second tap went to the clipboard alone.
  EXPECT_EQ(driver_.platform().share.shared.size(), 1u);
  EXPECT_EQ(driver_.platform().clipboard.text, expected);
  EXPECT_TRUE(driver_.IsShown("shareToast"));
  EXPECT_EQ(driver_.TextOf("shareToast"), LC::Lookup(LC::share_copied));
  // The note is gone after 2.1 seconds without any tap.
  driver_.Advance(2.1);
  EXPECT_FALSE(driver_.IsShown("shareToast"));
  driver_.platform().share.hasSheet = true;
}

TEST_F(GameplaySetUpTest, LeavingTheScreenClearsTheBoardAndResetsTheElements) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  Enter();
  Press("CAT");
  driver_.Advance(1);
  ASSERT_TRUE(Shown().isDone);
  // Hiding the screen is what clears the board, and it happens here after a solve, when the
  // elements have been switched for the finished state.
  screen_->SetActive(false);
  driver_.Step();
  EXPECT_TRUE(gameplay_->keyboardObjects.empty());
  EXPECT_EQ(gameplay_->tileParents[1]->ChildCount(), 0u);
  // CAT used one row, so the lower row had been moved to height 0. It has to return to its two-row
  // place for the next question.
  EXPECT_FLOAT_EQ(gameplay_->tileParents[1]->anchoredPosition().y, Gameplay::kSecondRowY);
  EXPECT_FALSE(gameplay_->activeLifeTimer);
  EXPECT_EQ(gameplay_->emojiText->text(), "");
  for (Node* hidden : {gameplay_->next, gameplay_->shareLink, gameplay_->present,
                       gameplay_->imageBlock, gameplay_->back}) {
    EXPECT_FALSE(hidden->ActiveSelf()) << hidden->Name();
  }
  for (Node* shown :
       {gameplay_->keyboardParents, gameplay_->vipLifeObject, gameplay_->bottomButtons}) {
    EXPECT_TRUE(shown->ActiveSelf()) << shown->Name();
    // Being active is not enough: a node left at alpha 0 by a fade would be active but invisible
    // on the next visit.
    EXPECT_FLOAT_EQ(shown->canvasGroup()->alpha(), 1) << shown->Name();
  }
}

TEST_F(GameplaySetUpTest, KeysSayTheirLetterAndStateAndCarryAMarkBesidesTheColour) {
  AddLevel({Question("ABA", "ABAXYZQRSW")});
  Enter();
  // The presses take keys 0, 2 and 1. The first A matches slot 0, while the second A and the B are
  // in ABA but in other places. X, at key 3, is untouched and so says just its letter.
  Press("AAB");
  driver_.Advance(1.1);
  struct Expect {
    int key;
    const char* spoken;
    const char* mark;
    bool struck;
  };
  const Expect expects[] = {
      {0, "A, right place", "\u2713", false},
      {1, "B, elsewhere in the answer", "\u2022", false},
      {3, "X", "", false},
  };
  for (const Expect& e : expects) {
    Letter* key = gameplay_->keyboardObjects[static_cast<size_t>(e.key)];
    SCOPED_TRACE(key->GetLetter());
    EXPECT_EQ(key->node()->accessibleName(), e.spoken);
    EXPECT_EQ(key->mark->text(), e.mark);
    EXPECT_EQ(key->strike->ActiveSelf(), e.struck);
  }
  // The green A still holds slot 0, so two letters complete this try. It is the second wrong one,
  // which leaves 8 - 2 = 6 hearts.
  Press("XY");
  driver_.Advance(1.1);
  Letter* x = gameplay_->keyboardObjects[3];
  EXPECT_EQ(x->node()->accessibleName(), "X, not in the answer");
  EXPECT_TRUE(x->strike->ActiveSelf());
  EXPECT_EQ(x->label->color(), x->disableTextColor);
  EXPECT_EQ(gameplay_->announcement->text(), "Wrong try, 6 hearts left");
  EXPECT_TRUE(gameplay_->announcement->node()->liveRegion());
  // The last argument says that the key is on a tile. It is spoken for a letter not yet judged;
  // for a green one, as below, the colour's words take its place.
  EXPECT_EQ(Gameplay::AccessibleName("B", ColorLetterState::white, true), "B, placed");
  // The words come from the text table, in the interface language.
  GameData::Instance().currentLanguage = 1;
  EXPECT_EQ(Gameplay::AccessibleName("B", ColorLetterState::green, true), "B, bonne place");
  // The language is shared by the whole run, so it is put back for the tests that follow.
  GameData::Instance().currentLanguage = 0;
}

}  // namespace
}  // namespace marbleth
