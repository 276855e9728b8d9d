#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "core/WordleGame.h"
#include "platform/Platform.h"
#include "platform/headless/SeededRandom.h"

namespace marbleth {
namespace {

// Lets keys be compared with an answer whatever their order, repeats included.
std::map<Char, int> CountChars(const CharArray& chars) {
  std::map<Char, int> counts;
  for (Char c : chars) ++counts[c];
  return counts;
}

class WordleGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Platform::Get();
    // Only the random source is swapped in a copy, so the other services stay as they were and
    // saved_ can be put back whole.
    PlatformServices services = saved_;
    services.random = &random_;
    Platform::Install(services);
    WordleGame::SetCurrentQuestion(&question_);
  }

  // The game and the platform hold pointers to question_ and random_, so both are detached before
  // those members are destroyed.
  void TearDown() override {
    WordleGame::SetCurrentQuestion(nullptr);
    Platform::Install(saved_);
  }

  // Sets the answer and an empty board for it, as the question screen does.
  void ShowQuestion(const std::string& answer, const std::string& lang = "en") {
    question_.answer = answer;
    question_.keyboardLang = lang;
    // Comes before the board is sized, because the board has one entry per slot of answerArray:
    // "A-BA" gives three, not four.
    WordleGame::SetWord(answer);
    question_.word = CharArray(WordleGame::answerArray.size(), U'\0');
    question_.wordColorState =
        std::vector<ColorLetterState>(WordleGame::answerArray.size(), ColorLetterState::white);
  }

  // The fixed seed makes each run draw the same letters.
  SeededRandom random_{20240611u};
  PlatformServices saved_;
  QuestionProgress question_;
};

TEST_F(WordleGameTest, KeyboardSizeFollowsAnswerLength) {
  struct Case {
    int answerLength;
    int keys;
  };
  // Up to 8 letters give 10 keys, 9 and 10 give 12, and 15 to 18 give 18. With 20 letters the
  // keyboard has to grow to 20.
  const Case cases[] = {{3, 10},  {5, 10},  {8, 10},  {9, 12},  {10, 12},
                        {15, 18}, {16, 18}, {17, 18}, {18, 18}, {20, 20}};
  const std::string letters = "ABCDEFGHIJKLMNOPQRST";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answerLength);
    ShowQuestion(letters.substr(0, static_cast<size_t>(c.answerLength)));
    EXPECT_EQ(static_cast<int>(WordleGame::Keyboard().size()), c.keys);
    // This count stops at 18, so for 20 letters it is smaller than the keyboard itself.
    EXPECT_EQ(WordleGame::ExtraLettersCount(c.answerLength), std::min(c.keys, 18));
  }
}

TEST_F(WordleGameTest, RowSplitOfAnswers) {
  struct Case {
    const char* answer;
    int splitIndex;
    const char* formatedStr;
    const char* cleanStr;
  };
  // The length that decides a two-word break includes the space: "ABCD EFGH" is 4 + 1 + 4 = 9. The
  // Hebrew "שלום עולם" is also 9 characters but 17 bytes, so counting bytes would wrongly split
  // it.
  const Case cases[] = {
      // Two words: 9 characters stay on one row, 10 break at the space.
      {"ABCD EFGH", -1, "ABCD EFGH", "ABCDEFGH"},
      {"ABCD EFGHI", 4, "ABCD|EFGHI", "ABCDEFGHI"},
      {"AB CDEFGHIJ", 2, "AB|CDEFGHIJ", "ABCDEFGHIJ"},
      // A leading space reports position 0 but inserts no bar.
      {" ABCDEFGHIJ", 0, " ABCDEFGHIJ", "ABCDEFGHIJ"},
      // Three words: the longer of first and last stands alone; a tie breaks
      // after the first word. No length threshold.
      {"AB CD EFGHIJ", 5, "AB CD|EFGHIJ", "ABCDEFGHIJ"},
      {"ABCDEF CD EF", 6, "ABCDEF|CD EF", "ABCDEFCDEF"},
      {"ABC DE FGH", 3, "ABC|DE FGH", "ABCDEFGH"},
      {"A B C", 1, "A|B C", "ABC"},
      // Four words always break after the second word.
      {"A BCDEFG H IJKLMN", 8, "A BCDEFG|H IJKLMN", "ABCDEFGHIJKLMN"},
      {"ABCDEFG H I J", 9, "ABCDEFG H|I J", "ABCDEFGHIJ"},
      // One word, five words: no split.
      {"ABCDEFGHIJKL", -1, "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"A B C D E", -1, "A B C D E", "ABCDE"},
      // Separators stay in the layout but leave the cleaned answer.
      {"ROCK-N-ROLL", -1, "ROCK-N-ROLL", "ROCKNROLL"},
      {"L'ARC EN CIEL", 5, "L'ARC|EN CIEL", "LARCENCIEL"},
      {"\"ABC\" DEF.GHI", 5, "\"ABC\"|DEF.GHI", "ABCDEFGHI"},
      // Lengths and positions count characters, not bytes.
      {"שלום עולם", -1, "שלום עולם", "שלוםעולם"},
      {"שלום עולמות", 4, "שלום|עולמות", "שלוםעולמות"},
      {"مرحبا بالعالم", 5, "مرحبا|بالعالم", "مرحبابالعالم"},
      {"ねこ いぬ", -1, "ねこ いぬ", "ねこいぬ"},
      {"ÉCOLE DE CUISINE", 8, "ÉCOLE DE|CUISINE", "ÉCOLEDECUISINE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const SplitString split = WordleGame::SetWord(c.answer);
    EXPECT_EQ(split.splitIndex, c.splitIndex);
    EXPECT_EQ(split.formatedStr, c.formatedStr);
    EXPECT_EQ(split.cleanStr, c.cleanStr);
    EXPECT_EQ(WordleGame::answerTxt, c.cleanStr);
    // Position 0 is left out because the leading space there is not replaced by a bar. The index
    // counts code points, hence the decoding before the lookup.
    if (split.splitIndex > 0) {
      EXPECT_EQ(Utf8ToCodePoints(split.formatedStr)[static_cast<size_t>(split.splitIndex)], U'|');
    }
  }
}

TEST_F(WordleGameTest, PlaceWordHelpersLeaveCleanStrEmpty) {
  // The helpers below return only the layout. The cleaned text is filled in on the SetWord path,
  // so code that calls a helper directly can't rely on cleanStr, even after an earlier SetWord.
  WordleGame::SetWord("ABCD EFGHI");
  EXPECT_EQ(WordleGame::Place2Word("ABCD EFGHI").cleanStr, "");
  EXPECT_EQ(WordleGame::Place3Word("AB CD EF").cleanStr, "");
  EXPECT_EQ(WordleGame::Place4Word("AB CD EF GH").cleanStr, "");
  EXPECT_EQ(WordleGame::Place4Word("AB CD EF GH").formatedStr, "AB CD|EF GH");
}

TEST_F(WordleGameTest, KeyboardHoldsAnswerLettersAndForeignExtras) {
  struct Case {
    const char* answer;
    const char* lang;
    size_t slots;
  };
  const Case cases[] = {
      {"BANANA", "en", 6}, {"MISSISSIPPI", "en", 11}, {"ÉCOLE", "fr", 5},  {"שלום עולם", "he", 8},
      {"צה״ל", "he", 3},   {"مرحبا", "ar", 5},        {"さくら", "jp", 3}, {"ПРИВЕТ", "ru", 6},
      {"ŻÓŁW", "pl", 4},   {"A-B C'D.E|F", "it", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ShowQuestion(c.answer, c.lang);
    ASSERT_EQ(WordleGame::answerArray.size(), c.slots);
    const CharArray keys = WordleGame::Keyboard();
    const int slots = static_cast<int>(c.slots);
    EXPECT_EQ(static_cast<int>(keys.size()), std::max(slots, WordleGame::ExtraLettersCount(slots)));

    std::map<Char, int> keyCounts = CountChars(keys);
    const std::map<Char, int> answerCounts = CountChars(WordleGame::answerArray);
    const std::u32string alphabet = WordleGame::Alphabet(c.lang);
    // Counts must be equal, not just present: BANANA needs exactly three A keys, so an extra may
    // not repeat an answer letter. A letter missing from the keys reads as 0 here and fails.
    for (const auto& [letter, count] : answerCounts) {
      EXPECT_EQ(keyCounts[letter], count)
          << "answer letter U+" << std::hex << static_cast<uint32_t>(letter);
      keyCounts.erase(letter);
    }
    // The answer's letters have been erased, so what remains are the extras.
    for (const auto& [letter, count] : keyCounts) {
      EXPECT_NE(alphabet.find(letter), std::u32string::npos)
          << "extra letter U+" << std::hex << static_cast<uint32_t>(letter)
          << " is not of the alphabet";
    }
  }
}

TEST_F(WordleGameTest, KeyboardIsKeptUntilTheNextAnswer) {
  ShowQuestion("CAT");
  const CharArray first = WordleGame::Keyboard();
  EXPECT_EQ(WordleGame::Keyboard(), first);
  ASSERT_TRUE(WordleGame::keyboard.has_value());
  EXPECT_EQ(*WordleGame::keyboard, first);

  // Setting an answer clears the stored keyboard even when the word is the same. The random source
  // has moved on since the first build, so the new keys are expected to differ.
  WordleGame::SetWord("CAT");
  EXPECT_FALSE(WordleGame::keyboard.has_value());
  EXPECT_NE(WordleGame::Keyboard(), first);

  WordleGame::SetWordFireStore("CAT");
  EXPECT_FALSE(WordleGame::keyboard.has_value());
}

TEST_F(WordleGameTest, SameSeedGivesSameKeyboard) {
  random_.Reseed(7);
  ShowQuestion("PLANET");
  const CharArray first = WordleGame::Keyboard();
  random_.Reseed(7);
  // Clears the keyboard without touching the random source. The match below therefore comes from
  // replaying the same draws and not from the kept keyboard.
  WordleGame::SetWord("PLANET");
  EXPECT_EQ(WordleGame::Keyboard(), first);
}

TEST_F(WordleGameTest, HebrewExtraLettersFollowTheAlphabetWeights) {
  question_.keyboardLang = "he";
  // The Hebrew alphabet string has 51 entries, repeats included, so each entry is worth about 1000
  // draws. Tet, with four entries, should come near 4000, a share of 0.078.
  constexpr int kDraws = 51000;
  const std::map<Char, int> counts = CountChars(WordleGame::GetLetters({}, kDraws));
  auto share = [&](Char c) {
    const auto it = counts.find(c);
    return it == counts.end() ? 0.0 : static_cast<double>(it->second) / kDraws;
  };
  EXPECT_NEAR(share(U'\u05D8'), 4.0 / 51, 0.01);   // tet, written four times
  EXPECT_NEAR(share(U'\u05D0'), 2.0 / 51, 0.008);  // alef
  EXPECT_NEAR(share(U'\u05E9'), 2.0 / 51, 0.008);  // shin
  EXPECT_NEAR(share(U'\u05DA'), 1.0 / 51, 0.006);  // final kaf
  EXPECT_NEAR(share(U'\u05E5'), 1.0 / 51, 0.006);  // final tsadi
  // With nothing left out, each distinct letter turns up: 22 letters and 5 final forms.
  EXPECT_EQ(counts.size(), 27u);
}

TEST_F(WordleGameTest, ExtraLettersLeaveOutTheGivenCharacters) {
  question_.keyboardLang = "he";
  const CharArray leaveOut = Utf8ToCharArray("טאב");
  // 500 draws make a broken filter show almost surely, since tet alone fills 4 of the 51 entries.
  for (Char c : WordleGame::GetLetters(leaveOut, 500)) {
    EXPECT_EQ(std::find(leaveOut.begin(), leaveOut.end(), c), leaveOut.end());
  }

  // Nothing of the alphabet left: no letters rather than a bad draw.
  question_.keyboardLang = "en";
  EXPECT_TRUE(WordleGame::GetLetters(Utf8ToCharArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 5).empty());
  EXPECT_EQ(WordleGame::GetLetter(U""), U'\0');
}

TEST_F(WordleGameTest, AlphabetsHaveTheirLengths) {
  // Lengths include repeated letters, and repeats act as weights, so adding or removing a copy
  // changes how often a letter is drawn. The unknown code xx gives 26 letters, as en does.
  const std::pair<const char*, size_t> cases[] = {
      {"fr", 55}, {"he", 51}, {"de", 55}, {"es", 59}, {"pt", 64}, {"ru", 32},
      {"pl", 61}, {"it", 55}, {"ar", 29}, {"jp", 91}, {"en", 26}, {"xx", 26},
  };
  for (const auto& [lang, length] : cases) {
    EXPECT_EQ(WordleGame::Alphabet(lang).size(), length) << lang;
  }
  const std::u32string& hebrew = WordleGame::Alphabet("he");
  EXPECT_EQ(std::count(hebrew.begin(), hebrew.end(), U'\u05D8'), 4);
  const std::u32string& russian = WordleGame::Alphabet("ru");
  EXPECT_EQ(russian.find(U'\u0401'), std::u32string::npos);
  const std::u32string& arabic = WordleGame::Alphabet("ar");
  EXPECT_EQ(arabic.substr(0, 2), U"\u062A\u0623");
  EXPECT_EQ(std::count(arabic.begin(), arabic.end(), U'\u062A'), 2);
  const std::u32string& japanese = WordleGame::Alphabet("jp");
  EXPECT_EQ(japanese.front(), U'\u3042');
  EXPECT_EQ(japanese.find(U'\u30F2'), std::u32string::npos);
}

TEST_F(WordleGameTest, CleaningRemovesEverySeparator) {
  // Built from the game's own separator set, so a symbol added there is covered without changing
  // this test.
  std::u32string allSeparators(WordleGame::specialSymbols.begin(),
                               WordleGame::specialSymbols.end());
  const std::string answer =
      "A" + CodePointsToUtf8(allSeparators) + "b" + CodePointsToUtf8(allSeparators) + "\u05D0";
  const CharArray slots = WordleGame::SetWordFireStore(answer);
  EXPECT_EQ(slots, (CharArray{U'A', U'b', U'\u05D0'}));
  EXPECT_EQ(WordleGame::answerTxt, "Ab\u05D0");
  EXPECT_EQ(WordleGame::GetLetterInIndex(1), U'b');
  // The slots run from 0 to 2. Reading past them throws here, while LetterCorrent answers false.
  EXPECT_THROW(WordleGame::GetLetterInIndex(3), std::out_of_range);
}

TEST_F(WordleGameTest, ChecksJudgeTheBoardAgainstTheAnswer) {
  ShowQuestion("A-BA");
  EXPECT_EQ(WordleGame::NextEmptyIndex(), 0);
  EXPECT_FALSE(WordleGame::IsFinishTry());

  question_.word = CharArray{U'A', U'\0', U'\0'};
  EXPECT_EQ(WordleGame::NextEmptyIndex(), 1);
  EXPECT_FALSE(WordleGame::IsFinishTry());

  question_.word = CharArray{U'A', U'A', U'B'};
  EXPECT_EQ(WordleGame::NextEmptyIndex(), -1);
  // A finished try means that each slot is filled, not that the guess is right: the board holds A,
  // A, B against the answer A, B, A, so only slot 0 matches below.
  EXPECT_TRUE(WordleGame::IsFinishTry());
  EXPECT_TRUE(WordleGame::LetterCorrent(0));
  EXPECT_FALSE(WordleGame::LetterCorrent(1));
  EXPECT_FALSE(WordleGame::LetterCorrent(2));
  EXPECT_FALSE(WordleGame::LetterCorrent(3));
  EXPECT_TRUE(WordleGame::LetterExists("A"));
  EXPECT_TRUE(WordleGame::LetterExists("B"));
  EXPECT_FALSE(WordleGame::LetterExists("C"));
  // The dash was stripped from the answer, so it doesn't count as one of its letters.
  EXPECT_FALSE(WordleGame::LetterExists("-"));

  // Finishing the level is read from the colours alone. The letters stay A, A, B, yet three greens
  // are enough, so the colours have to be right before this is asked.
  EXPECT_FALSE(WordleGame::IsFinishLevel());
  question_.wordColorState = std::vector<ColorLetterState>(3, ColorLetterState::green);
  EXPECT_TRUE(WordleGame::IsFinishLevel());
}

TEST_F(WordleGameTest, ChecksWorkOnNonLatinCharacters) {
  ShowQuestion("שלום", "he");
  question_.word = Utf8ToCharArray("שלוש");
  EXPECT_TRUE(WordleGame::LetterCorrent(2));
  EXPECT_FALSE(WordleGame::LetterCorrent(3));
  EXPECT_TRUE(WordleGame::LetterExists("ש"));
  EXPECT_FALSE(WordleGame::LetterExists("ת"));
}

TEST_F(WordleGameTest, ChecksWithoutABoard) {
  WordleGame::SetWord("ABC");
  question_.word.reset();
  question_.wordColorState.reset();
  // -1 stands for a missing board as well as a full one; IsFinishTry tells the two apart.
  EXPECT_EQ(WordleGame::NextEmptyIndex(), -1);
  EXPECT_FALSE(WordleGame::IsFinishTry());
  EXPECT_FALSE(WordleGame::IsFinishLevel());
  EXPECT_FALSE(WordleGame::LetterCorrent(0));

  // The stored answer ABC outlives the question, so a keyboard can still be built, with its usual
  // 10 keys.
  WordleGame::SetCurrentQuestion(nullptr);
  EXPECT_EQ(WordleGame::NextEmptyIndex(), -1);
  EXPECT_FALSE(WordleGame::IsFinishTry());
  EXPECT_EQ(WordleGame::Keyboard().size(), 10u);  // Latin extras
}

TEST_F(WordleGameTest, KeyboardWorksWithoutARandomService) {
  PlatformServices services = Platform::Get();
  // TearDown reinstalls saved_, so the missing random source doesn't reach later tests.
  services.random = nullptr;
  Platform::Install(services);
  ShowQuestion("DOG");
  const CharArray keys = WordleGame::Keyboard();
  EXPECT_EQ(keys.size(), 10u);
  const std::map<Char, int> counts = CountChars(keys);
  EXPECT_EQ(counts.at(U'D'), 1);
  EXPECT_EQ(counts.at(U'O'), 1);
  EXPECT_EQ(counts.at(U'G'), 1);
}

}  // namespace
}  // namespace marbleth
