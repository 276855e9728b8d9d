#include <deque>

#include "tests/core/GameplayFixture.h"

namespace marbleth {
namespace {

// Draws the listed values (min when they run out), so a test picks the slot.
class ScriptedRandom : public IRandom {
 public:
  // An empty range returns the minimum without using up a value. Other values are clamped into the
  // range: 5 drawn from Range(0, 3) gives 2.
  int Range(int minInclusive, int maxExclusive) override {
    if (values.empty() || maxExclusive <= minInclusive) return minInclusive;
    const int v = values.front();
    values.pop_front();
    return std::clamp(v, minInclusive, maxExclusive - 1);
  }
  double Value() override { return 0; }
  std::deque<int> values;
};

class HintTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // Changes only the random source in a copy of the installed services, so the others stay those
    // of the test driver.
    PlatformServices services = Platform::Get();
    services.random = &random_;
    Platform::Install(services);
  }
  void TearDown() override {
    PlatformServices services = Platform::Get();
    // The driver's own source goes back in because random_ is destroyed with the fixture, and the
    // services would otherwise keep a pointer to it.
    services.random = &driver_.platform().random;
    Platform::Install(services);
    GameplayFixture::TearDown();
  }

  bool TapHint() { return driver_.Tap(gameplay_->hintButton); }

  ScriptedRandom random_;
};

TEST_F(HintTest, FreeHintsFirstThenCoinsThenTheStore) {
  AddLevel({Question("ELEPHANT", "ELEPHANTXY")});
  FireStoreData::Instance().hintCost = 50;
  GameData& data = GameData::Instance();
  data.coins = 100;
  Enter();
  const int savesBefore = world_.saveCount;
  EXPECT_TRUE(driver_.IsShown("hintFree"));
  EXPECT_EQ(driver_.TextOf("hintFree"), "3");

  struct Step {
    int freeLeft;
    int coins;
    int spent;
    int used;
    bool freeBadge;
    int green;  // slots revealed so far
  };
  const Step steps[] = {
      {2, 100, 0, 1, true, 1},
      {1, 100, 0, 2, true, 2},
      {0, 100, 0, 3, false, 3},
      {0, 50, 50, 4, false, 4},
      {0, 0, 100, 5, false, 5},
      {0, 0, 100, 5, false, 5},  // too few coins: the store, nothing revealed
  };
  int slot = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.used + (s.coins == 0 && s.green == 5 ? 1 : 0));
    random_.values = {slot++};
    ASSERT_TRUE(TapHint());
    EXPECT_EQ(data.freeHintsAmount, s.freeLeft);
    EXPECT_EQ(data.coins, s.coins);
    EXPECT_EQ(data.totalCoinsSpend, s.spent);
    EXPECT_EQ(data.totalHintUsed, s.used);
    EXPECT_EQ(driver_.IsShown("hintFree"), s.freeBadge);
    EXPECT_EQ(driver_.IsShown("hintCoin"), !s.freeBadge);
    const std::string colours = SlotColours();
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 'G'), s.green);
  }
  EXPECT_EQ(driver_.TextOf("hintCoin/hintCostCoin"), "50");
  EXPECT_TRUE(world_.StoreOpen());
  EXPECT_EQ(driver_.TextOf("coinsCounter/coinText"), "0");
  // Each paid hint is written at once; the refused one changed nothing.
  EXPECT_EQ(world_.saveCount - savesBefore, 5);
}

TEST_F(HintTest, RevealedKeyIsLockedGreenAndAGreenSlotIsNeverDrawn) {
  AddLevel({Question("CATS", "CATSXYZQRW")});
  Enter();
  random_.values = {1};
  ASSERT_TRUE(TapHint());
  EXPECT_EQ(Word(), ".A..");
  EXPECT_EQ(SlotColours(), "WGWW");
  Letter* a = gameplay_->LetterOnTile(1);
  EXPECT_EQ(a->GetColorState(), ColorLetterState::green);
  EXPECT_FALSE(driver_.Tap(a->node()));  // locked
  // Slot 1 drawn again is skipped for the next draw.
  random_.values = {1, 1, 3};
  ASSERT_TRUE(TapHint());
  EXPECT_EQ(Word(), ".A.S");
  // This list is indexed by key, not by slot; S happens to be number 3 in both.
  EXPECT_EQ((*Shown().lettersColorState)[3], ColorLetterState::green);
}

TEST_F(HintTest, WrongLetterOnTheDrawnSlotGoesBackFirst) {
  AddLevel({Question("CATS", "CATSXYZQRW")});
  Enter();
  Press("XY");
  random_.values = {0};
  ASSERT_TRUE(TapHint());
  EXPECT_EQ(Word(), "CY..");
  Letter* x = FreeKey("X");
  ASSERT_NE(x, nullptr);
  // X is the fifth letter of the keyboard string, so its home is child 4.
  EXPECT_TRUE(x->node()->Parent() == gameplay_->keyboardParents->Child(4));
}

TEST_F(HintTest, HintThatFillsTheLastSlotJudgesTheTry) {
  struct Case {
    const char* name;
    const char* typed;  // before the hint
    int slot;
    bool solved;
    int hearts;
  };
  const Case cases[] = {
      {"right letters: solved", "CA", 2, true, 8},
      {"a wrong letter: a heart", "CX", 2, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db().levelProgresses.clear();
    AddLevel({Question("CAT", "CATXYZQRSW"), Question("DOG", "DOGABCEFHI")});
    Enter();
    Press(c.typed);
    const int savesBefore = world_.saveCount;
    random_.values = {c.slot};
    ASSERT_TRUE(TapHint());
    EXPECT_EQ(Shown().isDone, c.solved);
    EXPECT_EQ(Shown().lifeNum, c.hearts);
    EXPECT_EQ(world_.saveCount - savesBefore, 1);  // once, by the solve or by the hint
    driver_.Advance(1.1);
  }
}

TEST_F(HintTest, WithoutHeartsTheHintChargesNothing) {
  AddLevel({Question("CAT", "CATXYZQRSW")});
  Db().levelProgresses[0].levels[0].lifeNum = 0;
  Enter();
  const int savesBefore = world_.saveCount;
  ASSERT_TRUE(TapHint());
  EXPECT_EQ(GameData::Instance().freeHintsAmount, 3);
  EXPECT_EQ(GameData::Instance().totalHintUsed, 0);
  EXPECT_EQ(Word(), "...");
  EXPECT_EQ(world_.OutOfHeartsOpen(), 1);
  EXPECT_EQ(world_.saveCount - savesBefore, 0);
}

TEST_F(HintTest, FewLetterLogicNeverTakesACorrectlyPlacedKey) {
  // Answer A B A C; the A keys are keys 0 and 2.
  struct Case {
    const char* name;
    const char* typed;
    int randomIndex;
    int chosenKey;  // -1: none
  };
  const Case cases[] = {
      {"already on the drawn slot", "XBA", 2, 0},
      {"a free key before a misplaced one", "XA", 0, 2},
      {"a misplaced one, the correct one stays", "AA", 2, 2},
      {"only correctly placed ones", "A", 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver_.platform().analytics.Clear();
    Db().levelProgresses.clear();
    AddLevel({Question("ABAC", "ABACXYZQRS")});
    Enter();
    Press(c.typed);
    std::vector<Letter*> candidates;
    for (Letter* key : gameplay_->keyboardObjects) {
      if (key->GetLetter() == "A" && (c.chosenKey >= 0 || !key->IsKeyBoard())) {
        candidates.push_back(key);
      }
    }
    Letter* chosen = gameplay_->HintFewLetterLogic(candidates, c.randomIndex);
    if (c.chosenKey < 0) {
      EXPECT_EQ(chosen, nullptr);
      EXPECT_EQ(
          Events(EventsManager::EventBug, {{EventsManager::ParameterAnswer, "HintFewLetterLogic"}}),
          1);
    } else {
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(chosen->GetKeyBoardIndex(), c.chosenKey);
    }
  }
}

TEST_F(HintTest, HintUsesTheKeyAlreadyOnTheSlot) {
  AddLevel({Question("ABAC", "ABACXYZQRS")});
  Enter();
  Press("XBA");  // key 0 (an A) on slot 2, not judged yet
  random_.values = {2};
  ASSERT_TRUE(TapHint());
  EXPECT_EQ(gameplay_->LetterOnTile(2)->GetKeyBoardIndex(), 0);
  // B is right on slot 1 but stays white, because the word is not full and no try has been judged.
  EXPECT_EQ(SlotColours(), "WWGW");
  EXPECT_TRUE(gameplay_->keyboardObjects[2]->IsKeyBoard());
}

}  // namespace
}  // namespace marbleth
