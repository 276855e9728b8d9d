#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayView.h"
#include "core/Letter.h"
#include "core/PopUpOutOfHearts.h"
#include "core/WordleGame.h"
#include "online/EventsManager.h"
#include "platform/headless/TestDriver.h"
#include "tests/core/KeyboardTaps.h"
#include "tests/core/QuestionScreenWorld.h"

namespace marbleth {
namespace {

using CS = ColorLetterState;

// Gives a colour as one letter, so that a whole row of tiles can be compared as a short string
// such as "GYY".
char ColourCode(CS c) {
  switch (c) {
    case CS::white:
      return 'W';
    case CS::yellow:
      return 'Y';
    case CS::green:
      return 'G';
    case CS::disable:
      return 'D';
  }
  // Reached only for a value outside the four colours; the '?' then shows up in the failed
  // comparison.
  return '?';
}

// The reverse of ColourCode, one entry a character. Any character other than G, Y or D becomes
// white, so a mistyped code goes unnoticed.
std::vector<CS> Colours(const std::string& codes) {
  std::vector<CS> out;
  for (char c : codes) {
    out.push_back(c == 'G'   ? CS::green
                  : c == 'Y' ? CS::yellow
                  : c == 'D' ? CS::disable
                             : CS::white);
  }
  return out;
}

// What a key shows and where it is.
struct KeyState {
  bool inKeyboard;
  // The slot the key lies on, or -1 while it is in the keyboard.
  int tile;
  CS colour;
  bool pressable;
  // Compares all four fields, so whole boards can be checked with one == between two vectors.
  bool operator==(const KeyState&) const = default;
};

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.Start();
    GameData::Instance().levelsDataBase.assign(1, LevelsDataBase());
    world_.Load();
    screen_ = world_.slot;
    screen_->SetActive(true);
    gameplay_ = world_.gameplay;
    level_.levels.resize(3);
    gameplay_->levelProgress = &level_;
    question_.id = 7;
    question_.topicId = 3;
    driver_.Step();
  }

  void TearDown() override {
    screen_->SetActive(false);
    driver_.Step();
    world_.Stop();
  }

  // Shows `answer` with the keyboard `keys` (in keyboard order).
  void Show(const std::string& answer, const std::string& keys, const std::string& lang = "en") {
    // Hearts, the solved flag and any saved word are left alone. A test that wants a clean
    // question assigns a new QuestionProgress first.
    question_.answer = answer;
    question_.keyboardLang = lang;
    question_.letters = Utf8ToCharArray(keys);
    // There must be one colour a key, in the same order, because keys are matched to colours by
    // index.
    question_.lettersColorState = std::vector<CS>(question_.letters->size(), CS::white);
    Reshow();
  }

  // A new visit of the same record.
  void Reshow() {
    // The pointer is set before InitLevel, which reads the question through it. Play then writes
    // straight into question_, where the tests look.
    gameplay_->questionProgress = &question_;
    gameplay_->InitLevel();
    driver_.Step();
  }

  // The first key of that character that is in the keyboard and pressable.
  Letter* FreeKey(const std::string& c) { return keyboard_taps::FreeKey(*gameplay_, c); }

  // Taps the free keys of `guess`, one character after another.
  void Press(const std::string& guess) { keyboard_taps::Type(driver_, *gameplay_, guess); }

  // Colour of the key on each slot's tile ('.' when the tile is empty).
  std::string TileColours() {
    // Reads the keys lying on the tiles, that is, what the player sees. SlotColours reads the
    // saved record instead: after a wrong AAB for ABA the tiles show GYY while the record holds
    // GWW.
    std::string out;
    for (int slot = 0; slot < static_cast<int>(gameplay_->tilesObjects.size()); ++slot) {
      Letter* key = gameplay_->LetterOnTile(slot);
      out += key ? ColourCode(key->GetColorState()) : '.';
    }
    return out;
  }

  // The question's word, '.' for an empty slot.
  std::string Word() {
    std::string out;
    // A zero character marks an empty slot. The word is optional, so a board must have been shown
    // before this is called.
    for (char32_t c : *question_.word) out += c == U'\0' ? "." : CodePointToUtf8(c);
    return out;
  }

  std::string SlotColours() {
    std::string out;
    for (CS c : *question_.wordColorState) out += ColourCode(c);
    return out;
  }

  std::vector<KeyState> Keys() {
    std::vector<KeyState> out;
    for (Letter* key : gameplay_->keyboardObjects) {
      // The tile index is read just for a key on a tile; a key in the keyboard reports -1, so
      // boards compare equal whatever its last slot was.
      out.push_back({key->IsKeyBoard(), key->IsKeyBoard() ? -1 : key->GetTileIndex(),
                     key->GetColorState(), key->IsPressable()});
    }
    return out;
  }

  bool InItsCell(Letter* key) {
    // A key's cell is found by its keyboard index, which stays the same while the key is away on a
    // tile.
    return key->node()->Parent() ==
           gameplay_->keyboardParents->Child(static_cast<size_t>(key->GetKeyBoardIndex()));
  }

  int Sounds(const std::string& id) const { return world_.Sounds(id); }
  int FailureEvents(const std::string& answer) const {
    return world_.Events(EventsManager::EventFailedIn5Tries,
                         {{EventsManager::ParameterAnswer, answer}});
  }

  bool Blocked() { return gameplay_->imageBlock->ActiveInHierarchy(); }

  // The out-of-hearts pop-up covers the screen; tests of the board close it.
  void ClosePopUp() {
    // A failed ASSERT leaves this helper and not the calling test.
    ASSERT_NE(PopUpOutOfHearts::Instance, nullptr);
    PopUpOutOfHearts::Instance->ClosePopUp();
    // Closing takes time, and until it is over the pop-up would still catch the taps.
    driver_.Advance(0.3);
  }

  TestDriver driver_;
  QuestionScreenWorld world_{driver_};
  LevelProgress level_;
  QuestionProgress question_;
  Node* screen_ = nullptr;
  Gameplay* gameplay_ = nullptr;
};

struct TryCase {
  const char* name;
  const char* answer;
  const char* lang;
  const char* keys;
  const char* guess;
  // One code a slot, in slot order, with separators left out.
  const char* colours;  // of the keys on the tiles once judged
};

TEST_F(GameplayTest, FullTryIsJudgedLetterByLetter) {
  const TryCase cases[] = {
      // A misplaced letter is yellow whenever its character is in the answer,
      // even if every occurrence is already matched.
      {"repeated letter", "ABA", "en", "ABAXYZQRSW", "AAB", "GYY"},
      {"swapped pair", "AB", "en", "ABXYZQRSWV", "BA", "YY"},
      {"grey letter", "CAT", "en", "CATXYZQRSW", "XAC", "DGY"},
      {"repeated letters one green", "LEVEL", "en", "LEVELXYZQR", "EVELL", "YYYYG"},
      {"hebrew", "שלום", "he", "שלוםאבגדהז", "לשום", "YYGG"},
      // A final form is a letter of its own.
      {"hebrew final form", "שלום", "he", "שלוםמבגדהז", "שלומ", "GGGD"},
      {"arabic", "قمر", "ar", "قمرابتثجحخ", "رمق", "YGY"},
      // An unaccented letter is not its accented one.
      {"accented", "ÉTÉ", "fr", "ÉTÉEABCDFG", "ETÉ", "DGG"},
      {"separators get no slot", "L'ÉTÉ", "fr", "LÉTÉABCDFG", "ÉLÉT", "YYYY"},
  };
  for (const TryCase& c : cases) {
    SCOPED_TRACE(c.name);
    driver_.platform().audio.effects.clear();
    GameData::Instance().totalFails = 0;
    question_ = QuestionProgress();
    question_.lifeNum = 5;
    Show(c.answer, c.keys, c.lang);
    Press(c.guess);

    EXPECT_EQ(TileColours(), c.colours);
    for (int slot = 0; slot < static_cast<int>(gameplay_->tilesObjects.size()); ++slot) {
      Letter* key = gameplay_->LetterOnTile(slot);
      EXPECT_EQ((*question_.lettersColorState)[static_cast<size_t>(key->GetKeyBoardIndex())],
                key->GetColorState());
    }
    // Only green slots keep their letter and colour in the record.
    std::string kept;
    for (char code : std::string(c.colours)) kept += code == 'G' ? 'G' : 'W';
    EXPECT_EQ(SlotColours(), kept);
    EXPECT_EQ(question_.lifeNum, 4);
    EXPECT_EQ(GameData::Instance().totalFails, 1);
    EXPECT_TRUE(Blocked());

    driver_.Advance(Gameplay::kAnswerPause + 0.05);
    EXPECT_FALSE(Blocked());
    for (Letter* key : gameplay_->keyboardObjects) {
      if (key->GetColorState() == CS::green) {
        EXPECT_FALSE(key->IsKeyBoard());
        EXPECT_FALSE(key->IsPressable());
        continue;
      }
      EXPECT_TRUE(key->IsKeyBoard());
      EXPECT_TRUE(InItsCell(key)) << key->GetLetter();
      EXPECT_EQ(key->IsPressable(), key->GetColorState() != CS::disable) << key->GetLetter();
    }
    EXPECT_EQ(Sounds("error"), 1);
    EXPECT_EQ(Sounds("correct"), 0);
  }
}

TEST_F(GameplayTest, RightTryGoesToTheSolveWithoutCostingAHeart) {
  const TryCase cases[] = {
      {"latin", "CAT", "en", "CATXYZQRSW", "CAT", "GGG"},
      {"two words", "NEW YORK", "en", "NEWYORKABC", "NEWYORK", "GGGGGGG"},
      {"hebrew", "שלום", "he", "שלוםאבגדהז", "שלום", "GGGG"},
  };
  for (const TryCase& c : cases) {
    SCOPED_TRACE(c.name);
    driver_.platform().audio.effects.clear();
    question_ = QuestionProgress();
    Show(c.answer, c.keys, c.lang);
    Press(c.guess);

    EXPECT_EQ(TileColours(), c.colours);
    EXPECT_EQ(Sounds("correct"), 1);
    EXPECT_TRUE(question_.isDone);
    EXPECT_TRUE(WordleGame::IsFinishLevel());
    EXPECT_EQ(question_.lifeNum, GameConsts::LIFE_NUM);
    driver_.Advance(5);
    EXPECT_EQ(Sounds("error"), 0);
    EXPECT_EQ(TileColours(), c.colours);
  }
}

TEST_F(GameplayTest, WrongTryBlocksEveryTapForOneSecondThenSendsLettersBack) {
  Show("ABA", "ABAXYZQRSW");
  Letter* firstA = FreeKey("A");
  Press("AAB");
  ASSERT_TRUE(Blocked());
  const std::vector<KeyState> during = Keys();

  // Nothing gets through the blocker: keys, undo buttons, typed keys.
  Letter* x = FreeKey("X");
  ASSERT_NE(x, nullptr);
  EXPECT_FALSE(driver_.Tap(x->node()));
  EXPECT_FALSE(driver_.Tap(gameplay_->stepBack));
  driver_.PressKey("x");
  driver_.PressKey("Backspace");
  EXPECT_EQ(Keys(), during);
  EXPECT_EQ(Word(), "A..");

  // The returning letters still show on their tiles, in their new colours.
  driver_.Advance(0.9);
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(TileColours(), "GYY");

  ASSERT_TRUE(driver_.StepUntil([&] { return !Blocked(); }, 0.2));
  const int64_t now = driver_.platform().clock.NowUnixSeconds();
  EXPECT_EQ(TileColours(), "G..");
  EXPECT_EQ(firstA->GetTileIndex(), 0);
  const int64_t untilFull = int64_t{FireStoreData::Instance().minToHeartsRefill} * (8 - 4);
  EXPECT_EQ(Sounds("click"), 3);
  EXPECT_EQ(Sounds("error"), 1);
  const HeartNotificationObject* notice = QuestionScreenWorld::HeartNotice(7, 3);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->timeToSend, now + untilFull);

  // The keyboard kept its arrangement; input works again.
  EXPECT_TRUE(driver_.Tap(x->node()));
  EXPECT_EQ(Word(), "AX.");
}

TEST_F(GameplayTest, FailureEventIsSentOnceAVisitWhenHeartsRunOut) {
  question_.lifeNum = 1;
  Show("ABA", "ABAXYZQRSW");
  Press("XYZ");
  EXPECT_EQ(question_.lifeNum, 0);
  EXPECT_EQ(FailureEvents("ABA"), 1);
  driver_.Advance(1.1);

  // Without hearts a key press only asks for the pop-up.
  const std::vector<KeyState> before = Keys();
  driver_.Tap(FreeKey("A")->node());
  EXPECT_EQ(world_.OutOfHeartsOpen(), 1);
  EXPECT_EQ(Keys(), before);
  EXPECT_EQ(Word(), "...");

  // A refilled heart lost again in the same visit sends nothing more.
  ClosePopUp();
  question_.lifeNum = 1;
  gameplay_->SetLifeUIVIP();
  Press("QRS");
  driver_.Advance(1.1);
  EXPECT_EQ(FailureEvents("ABA"), 1);

  // A new visit may send it again.
  question_.lifeNum = 1;
  Reshow();
  Press("AWB");
  EXPECT_EQ(FailureEvents("ABA"), 2);
}

TEST_F(GameplayTest, PressingATileSendsItsKeyBackKeepingItsColour) {
  Show("ABA", "ABAXYZQRSW");
  Press("AAB");
  driver_.Advance(1.1);
  Letter* yellowB = FreeKey("B");
  ASSERT_EQ(yellowB->GetColorState(), CS::yellow);

  // A yellow key brings its colour to the tile.
  ASSERT_TRUE(driver_.Tap(yellowB->node()));
  EXPECT_EQ(Word(), "AB.");
  // The slot takes the colour its key already has. When the key leaves, the slot goes back to
  // white and the key stays yellow.
  EXPECT_EQ(SlotColours(), "GYW");
  EXPECT_TRUE(gameplay_->stepBack->button()->interactable());

  ASSERT_TRUE(driver_.Tap(yellowB->node()));
  EXPECT_TRUE(InItsCell(yellowB));
  EXPECT_EQ(yellowB->GetColorState(), CS::yellow);
  EXPECT_EQ(Word(), "A..");
  EXPECT_EQ(SlotColours(), "GWW");
  // The undo buttons work only while a letter that is not green lies on the tiles; the green A
  // alone does not count.
  EXPECT_FALSE(gameplay_->stepBack->button()->interactable());
  EXPECT_FALSE(gameplay_->removeAllSelection->button()->interactable());

  // A green key is locked on its tile.
  EXPECT_FALSE(driver_.Tap(gameplay_->LetterOnTile(0)->node()));
  EXPECT_EQ(Word(), "A..");
}

TEST_F(GameplayTest, UndoButtonsTakeBackLettersButNeverGreenOnes) {
  // A saved board with a green A on slot 1.
  question_.word = CharArray{U'\0', U'A', U'\0', U'\0', U'\0'};
  question_.wordColorState = Colours("WGWWW");
  question_.letters = Utf8ToCharArray("CATSHXYZQR");
  question_.lettersColorState = Colours("WGWWWWWWWW");
  question_.answer = "CATSH";
  Reshow();
  EXPECT_FALSE(gameplay_->stepBack->button()->interactable());
  EXPECT_FALSE(driver_.Tap(gameplay_->stepBack));

  Press("CTS");
  // The three letters take slots 0, 2 and 3, passing over the green A. Stepping back removes S,
  // then T, and then skips the A to reach C.
  EXPECT_EQ(Word(), "CATS.");
  EXPECT_TRUE(gameplay_->stepBack->button()->interactable());
  EXPECT_TRUE(gameplay_->removeAllSelection->button()->interactable());

  ASSERT_TRUE(driver_.Tap(gameplay_->stepBack));
  EXPECT_EQ(Word(), "CAT..");
  ASSERT_TRUE(driver_.Tap(gameplay_->stepBack));
  EXPECT_EQ(Word(), "CA...");
  ASSERT_TRUE(driver_.Tap(gameplay_->stepBack));
  EXPECT_EQ(Word(), ".A...");
  EXPECT_FALSE(gameplay_->stepBack->button()->interactable());

  Press("XYZ");
  EXPECT_EQ(Word(), "XAYZ.");
  ASSERT_TRUE(driver_.Tap(gameplay_->removeAllSelection));
  EXPECT_EQ(Word(), ".A...");
  EXPECT_EQ(SlotColours(), "WGWWW");
  for (Letter* key : gameplay_->keyboardObjects) {
    // The green A alone stays on its tile, so it is left out of the check.
    if (key->GetLetter() != "A") {
      EXPECT_TRUE(InItsCell(key)) << key->GetLetter();
    }
  }
  EXPECT_FALSE(gameplay_->removeAllSelection->button()->interactable());
}

TEST_F(GameplayTest, UndoWithoutHeartsOnlyAsksForThePopUp) {
  question_.word = CharArray{U'C', U'\0', U'\0'};
  question_.wordColorState = Colours("WWW");
  question_.letters = Utf8ToCharArray("CATXYZQRSW");
  question_.lettersColorState = Colours("WWWWWWWWWW");
  question_.answer = "CAT";
  question_.lifeNum = 0;
  Reshow();
  ASSERT_EQ(Word(), "C..");

  EXPECT_TRUE(driver_.Tap(gameplay_->stepBack));
  // The pop-up now covers the screen; presses that still come do nothing.
  gameplay_->RemoveAllSelections();
  gameplay_->OnLetterClick(gameplay_->LetterOnTile(0));
  // One pop-up while it is open; another once it has closed.
  EXPECT_EQ(world_.OutOfHeartsOpen(), 1);
  EXPECT_TRUE(world_.menu->isOutOfHeartsOpen);
  EXPECT_EQ(Word(), "C..");
  EXPECT_FALSE(gameplay_->LetterOnTile(0)->IsKeyBoard());
  ClosePopUp();
  EXPECT_TRUE(driver_.Tap(gameplay_->stepBack));
  EXPECT_EQ(world_.OutOfHeartsOpen(), 1);
}

TEST_F(GameplayTest, RestoringMatchesSavedSlotsToKeysOfTheSameCharacterAndColour) {
  question_.answer = "ABCD";
  question_.letters = Utf8ToCharArray("DXCYBAZQRW");
  //                                  0123456789
  question_.lettersColorState = Colours("WDYWYGWWWW");
  // Slot 1 asks for a green B, but the only B is yellow: that slot is emptied.
  question_.word = CharArray{U'A', U'B', U'C', U'Z'};
  question_.wordColorState = Colours("GGYW");
  Reshow();

  // The unmatched slot is emptied in the record too, with a white colour, so the record agrees
  // with the tiles. A takes key 5, C key 2 and Z key 6.
  EXPECT_EQ(Word(), "A.CZ");
  EXPECT_EQ(SlotColours(), "GWYW");
  EXPECT_EQ(TileColours(), "G.YW");
  EXPECT_EQ(gameplay_->LetterOnTile(0)->GetKeyBoardIndex(), 5);
  EXPECT_EQ(gameplay_->LetterOnTile(2)->GetKeyBoardIndex(), 2);
  EXPECT_EQ(gameplay_->LetterOnTile(3)->GetKeyBoardIndex(), 6);
  const std::vector<KeyState> expected = {
      {true, -1, CS::white, true},     // D
      {true, -1, CS::disable, false},  // X: greyed
      {false, 2, CS::yellow, true},    // C on its yellow slot
      {true, -1, CS::white, true},     // Y
      {true, -1, CS::yellow, true},    // B: yellow, back in the keyboard
      {false, 0, CS::green, false},    // A locked on slot 0
      {false, 3, CS::white, true},     // Z placed, not judged yet
      {true, -1, CS::white, true},    {true, -1, CS::white, true}, {true, -1, CS::white, true}};
  EXPECT_EQ(Keys(), expected);
  EXPECT_TRUE(gameplay_->stepBack->button()->interactable());
  EXPECT_TRUE(gameplay_->keyboardParents->ActiveInHierarchy());
}

TEST_F(GameplayTest, RestoringTakesTheFirstFreeKeyOfTheRightColour) {
  question_.answer = "ABA";
  question_.letters = Utf8ToCharArray("AXABYZQRSW");
  question_.lettersColorState = Colours("YWWWWWWWWW");
  question_.word = CharArray{U'A', U'\0', U'A'};
  // Colour is part of the match. By character alone slot 0 would take the yellow key 0, and slot 2
  // would find no yellow A.
  question_.wordColorState = Colours("WWY");
  Reshow();

  // Slot 0 wants a white A: key 2, not the yellow key 0, which goes to slot 2.
  EXPECT_EQ(gameplay_->LetterOnTile(0)->GetKeyBoardIndex(), 2);
  EXPECT_EQ(gameplay_->LetterOnTile(2)->GetKeyBoardIndex(), 0);
  EXPECT_EQ(TileColours(), "W.Y");
}

TEST_F(GameplayTest, HalfPlayedQuestionShowsTheSameBoardOnTheNextVisit) {
  Show("LEVEL", "LEVELXYZQR");
  // The colours are YYDYG: the last L stays on slot 4 and the other keys return. E and V then come
  // back as yellow keys, so the saved board mixes green, yellow and empty slots.
  Press("EVXLL");
  driver_.Advance(1.1);
  Press("EV");  // both yellow keys onto slots 0 and 1
  const std::vector<KeyState> board = Keys();
  const std::string word = Word();
  const std::string colours = SlotColours();
  ASSERT_EQ(word, "EV..L");
  ASSERT_EQ(colours, "YYWWG");

  // Leaving removes the keys, so the board seen later is rebuilt from question_ alone.
  screen_->SetActive(false);
  driver_.Step();
  EXPECT_TRUE(gameplay_->keyboardObjects.empty());
  screen_->SetActive(true);
  Reshow();

  EXPECT_EQ(Keys(), board);
  EXPECT_EQ(Word(), word);
  EXPECT_EQ(SlotColours(), colours);
}

TEST_F(GameplayTest, LeavingDuringThePauseDoesNotLeaveTheNextVisitBlocked) {
  Show("ABA", "ABAXYZQRSW");
  Press("XYZ");
  ASSERT_TRUE(Blocked());
  screen_->SetActive(false);
  driver_.Step();
  screen_->SetActive(true);
  Reshow();

  EXPECT_FALSE(Blocked());
  // The try is judged and saved before the pause starts, so leaving early neither returns the
  // heart nor loses the grey colours.
  EXPECT_EQ(question_.lifeNum, 4);
  EXPECT_EQ(Keys()[3], (KeyState{true, -1, CS::disable, false}));  // X came back greyed
  EXPECT_TRUE(driver_.Tap(FreeKey("A")->node()));
}

struct FinishedCase {
  const char* name;
  bool isRateUs;
  int questionSolved;
  bool canOpen;
  bool strip;
};

TEST_F(GameplayTest, SolvedQuestionIsShownFinished) {
  const FinishedCase cases[] = {
      {"due", false, 3, true, true},
      {"already rated", true, 3, true, false},
      {"too few solved", false, 2, true, false},
      {"strip closed this session", false, 5, false, false},
  };
  for (const FinishedCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameData& data = GameData::Instance();
    data.isRateUs = c.isRateUs;
    data.currentDataBase = static_cast<int>(DataBase::data_fr);
    data.levelsDataBase.assign(2, LevelsDataBase());
    data.levelsDataBase[1].dataBase = static_cast<int>(DataBase::data_fr);
    data.levelsDataBase[1].questionSolved = c.questionSolved;
    world_.menu->canOpenRateUsGamePlay = c.canOpen;
    question_ = QuestionProgress();
    question_.answer = "CAT";
    question_.isDone = true;
    question_.letters = Utf8ToCharArray("CATXYZQRSW");
    question_.lettersColorState = Colours("GGGWWWWWWW");
    question_.word = Utf8ToCharArray("CAT");
    question_.wordColorState = Colours("GGG");
    Reshow();

    EXPECT_EQ(TileColours(), "GGG");
    for (const char* hidden :
         {"keyboardParents", "vipLifeObject", "luckyWheelButton", "videoButton", "bottomButtons"}) {
      EXPECT_FALSE(driver_.IsShown(hidden)) << hidden;
    }
    EXPECT_TRUE(driver_.IsShown("back"));
    EXPECT_TRUE(driver_.IsShown("shareLink"));
    EXPECT_EQ(driver_.IsShown("rateUsBack"), c.strip);
  }
  // The next unsolved question gets its keyboard back.
  question_ = QuestionProgress();
  Show("CAT", "CATXYZQRSW");
  EXPECT_TRUE(driver_.IsShown("keyboardParents"));
  EXPECT_FALSE(driver_.IsShown("back"));
  EXPECT_FALSE(driver_.IsShown("rateUsBack"));
}

TEST_F(GameplayTest, TypedKeysPressTheMatchingFreeKey) {
  Show("ÉTÉ", "ÉTÉEABCDFG", "fr");
  driver_.PressKey("é");
  driver_.PressKey("T");
  EXPECT_EQ(Word(), "ÉT.");
  EXPECT_EQ(Sounds("click"), 2);
  driver_.PressKey("Backspace");
  EXPECT_EQ(Word(), "É..");
  driver_.PressKey("Shift");
  driver_.PressKey("ß");
  EXPECT_EQ(Word(), "É..");

  // A wrong try: typing stops while the blocker is up; a grey key cannot be typed.
  driver_.PressKey("e");
  driver_.PressKey("a");
  ASSERT_TRUE(Blocked());
  driver_.PressKey("t");
  EXPECT_EQ(Word(), "É..");
  driver_.Advance(1.1);
  driver_.PressKey("e");
  EXPECT_EQ(Word(), "É..");
  driver_.PressKey("t");
  EXPECT_EQ(Word(), "ÉT.");
}

TEST_F(GameplayTest, ArabicLabelsGetSmallerOnTilesAndLargerInTheKeyboard) {
  Show("قمر", "قمرابتثجحخ", "ar");
  Letter* q = FreeKey("ق");
  Press("ق");
  EXPECT_EQ(q->label->fontSizeMax(), Gameplay::kArabicTileFontMax);
  // These two letters are not in the answer, so their keys return to the keyboard while the first
  // one stays green on its tile.
  Press("با");
  driver_.Advance(1.1);
  EXPECT_EQ(q->label->fontSizeMax(), Gameplay::kArabicTileFontMax);  // green, stays
  Letter* b = gameplay_->keyboardObjects[4];
  ASSERT_EQ(b->GetLetter(), "ب");
  // The size follows where the key lies: it was the tile size during the try and is the larger one
  // again after the return.
  EXPECT_EQ(b->label->fontSizeMax(), Gameplay::kArabicKeyFontMax);
}

TEST_F(GameplayTest, SeparatorsAreHalfTilesWithoutASlot) {
  Show("L'ÉTÉ", "LÉTÉABCDFG", "fr");
  ASSERT_EQ(gameplay_->tilesObjects.size(), 4u);
  Node* row = gameplay_->tileParents[1];
  // Four letters and the apostrophe make five children in the row, though there are four slots.
  ASSERT_EQ(row->ChildCount(), 5u);
  EXPECT_EQ(row->Child(1)->Width(), GameplayView::kTileSize / 2);
  ASSERT_EQ(row->Child(1)->ChildCount(), 1u);
  EXPECT_EQ(row->Child(1)->Child(0)->text()->text(), "'");
  // One row: the lower row moves to the middle.
  EXPECT_EQ(row->anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(gameplay_->tileParents[0]->ChildCount(), 0u);
}

TEST_F(GameplayTest, KeyboardGridFollowsTheKeyCount) {
  struct Case {
    int keys;
    float cellWidth;
    int columns;
  };
  // The keys fill two rows, so there are half as many columns as keys. A cell is 1080 / columns -
  // 15 wide, but at most 140: five columns would give 201 and are held at 140, eight give 120 and
  // nine 105.
  const Case cases[] = {
      {10, 140, 5}, {12, 140, 6}, {14, 1080.f / 7 - 15, 7}, {16, 120, 8}, {18, 105, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The layout is called directly with a count, so the grid is tested without building a
    // question for each number of keys.
    Gameplay::KeyboardLayout(gameplay_->keyboardParents, c.keys);
    const LayoutGroup* grid = gameplay_->keyboardParents->layoutGroup();
    EXPECT_FLOAT_EQ(grid->cellSize().x, c.cellWidth);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 130);
    EXPECT_EQ(grid->columnCount(), c.columns);
  }
}

}  // namespace
}  // namespace marbleth
