#include "core/WordleGame.h"

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/Utf8.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

QuestionProgress* currentQuestion = nullptr;

const char* const kLatin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Each alphabet is drawn from by position, so a character written twice is
// twice as likely.
const std::pair<const char*, const char*> kAlphabets[] = {
    {"fr", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÇ"},
    {"he", "אבגדהוזחטיכלמנסעפצטקרשתאבגדהוזחטיכלמנסעפצטקרשתךםןףץ"},
    {"de", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"},
    {"es", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÜÑ"},
    {"pt", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚ"},
    {"ru", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {"pl", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZĄĆĘŁŃÓŚŹŻ"},
    {"it", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙ"},
    {"ar", "تأبتثجحخدذرزسشصضطظعغفقكلمنهوي"},
    {"jp",
     "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
     "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"},
};

// Uniform integer in [min, maxExclusive) from the platform's random service.
int RandomRange(int min, int maxExclusive) {
  if (IRandom* random = Platform::Get().random) return random->Range(min, maxExclusive);
  // The distribution below needs min <= max, so an empty range ends here with min. Its upper bound
  // is inclusive, hence maxExclusive - 1.
  if (maxExclusive <= min) return min;
  // Static so that the sequence continues from call to call; a fresh generator each time would
  // repeat the same first number.
  static std::mt19937 fallback;
  std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
  return pick(fallback);
}

bool IsSpecialSymbol(Char c) {
  return std::find(WordleGame::specialSymbols.begin(), WordleGame::specialSymbols.end(), c) !=
         WordleGame::specialSymbols.end();
}

// Makes `word` the current answer: answerTxt and answerArray without the
// separator characters, and no keyboard yet.
void SetCurrentAnswer(const std::string& word) {
  // Cleaning works on code points because some separators take several bytes in UTF-8. "AB-C D"
  // becomes "ABCD" and gives four slots.
  std::u32string cleaned = Utf8ToCodePoints(word);
  cleaned.erase(std::remove_if(cleaned.begin(), cleaned.end(), IsSpecialSymbol), cleaned.end());
  WordleGame::answerTxt = CodePointsToUtf8(cleaned);
  WordleGame::answerArray.assign(cleaned.begin(), cleaned.end());
  // Keyboard() returns the cached keys whenever they exist, so without this reset the new answer
  // would be played with the previous answer's letters.
  WordleGame::keyboard.reset();
}

// The parts between single spaces; adjacent spaces give empty parts.
std::vector<std::u32string> SplitOnSpaces(const std::u32string& text) {
  // Starting with one empty part keeps back() valid. The number of parts is the number of spaces
  // plus one: empty text gives one part, and "A  B" gives three.
  std::vector<std::u32string> parts(1);
  for (Char c : text) {
    if (c == U' ') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Replaces every "| " with "|", left to right.
std::u32string DropSpaceAfterBar(const std::u32string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // The space is skipped by stepping over it, so "AB| CD" becomes "AB|CD". The bound test covers
    // a bar at the very end.
    if (text[i] == U'|' && i + 1 < text.size() && text[i + 1] == U' ') ++i;
  }
  return out;
}

// Puts the row break before the space at `pos`.
SplitString BreakAt(std::u32string text, size_t pos) {
  // The bar pushes the space to pos + 1, directly behind it, where DropSpaceAfterBar removes it.
  // "HELLO WORLD" with pos 5 becomes "HELLO| WORLD", then "HELLO|WORLD" with splitIndex 5.
  text.insert(pos, 1, U'|');
  SplitString result;
  result.splitIndex = static_cast<int>(pos);
  result.formatedStr = CodePointsToUtf8(DropSpaceAfterBar(text));
  return result;
}

SplitString NoBreak(const std::string& str) {
  SplitString result;
  result.splitIndex = -1;
  result.formatedStr = str;
  return result;
}

}  // namespace

void WordleGame::SetCurrentQuestion(QuestionProgress* question) {
  currentQuestion = question;
}

QuestionProgress* WordleGame::CurrentQuestion() {
  return currentQuestion;
}

SplitString WordleGame::SetWord(const std::string& word) {
  // Has to come before SplitIndex, which copies answerTxt into cleanStr.
  SetCurrentAnswer(word);
  return SplitIndex(word);
}

CharArray WordleGame::SetWordFireStore(const std::string& word) {
  SetCurrentAnswer(word);
  return answerArray;
}

SplitString WordleGame::SplitIndex(const std::string& str) {
  SplitString result;
  // The choice rests on the number of parts, so a doubled space counts as an extra word. One part,
  // or five and more, stays on a single row.
  switch (SplitOnSpaces(Utf8ToCodePoints(str)).size()) {
    case 2:
      result = Place2Word(str);
      break;
    case 3:
      result = Place3Word(str);
      break;
    case 4:
      result = Place4Word(str);
      break;
    default:
      result = NoBreak(str);
      break;
  }
  // Taken from the current answer, not from `str`; a direct call with another text still reports
  // the answer set last.
  result.cleanStr = answerTxt;
  return result;
}

SplitString WordleGame::Place2Word(const std::string& str) {
  const std::u32string text = Utf8ToCodePoints(str);
  // The space counts towards the length: "ABCD EFGH" has 9 characters and stays whole, "ABCDE
  // FGHI" has 10 and breaks at 5.
  if (text.size() < 10) return NoBreak(str);
  const size_t space = text.find(U' ');
  if (space == std::u32string::npos) return NoBreak(str);
  if (space > 0) return BreakAt(text, space);
  // A leading space: the break position is reported, but no bar is inserted.
  SplitString result;
  result.splitIndex = 0;
  result.formatedStr = CodePointsToUtf8(DropSpaceAfterBar(text));
  return result;
}

SplitString WordleGame::Place3Word(const std::string& str) {
  const std::u32string text = Utf8ToCodePoints(str);
  const std::vector<std::u32string> words = SplitOnSpaces(text);
  if (words.size() < 3) return NoBreak(str);
  // The longer of the first and last words stands alone on its row; a tie
  // breaks after the first word.
  const size_t from = words[0].size() < words[2].size() ? words[0].size() + words[1].size() : 0;
  // The search starts just before the second space when the last word is longer. For "A BB CCCC",
  // from is 1 + 2 = 3 and the space found is at 4, giving "A BB|CCCC". For "CCCC BB A" it starts
  // at 0 and finds the first space.
  const size_t space = text.find(U' ', from);
  if (space == std::u32string::npos) return NoBreak(str);
  return BreakAt(text, space);
}

SplitString WordleGame::Place4Word(const std::string& str) {
  const std::u32string text = Utf8ToCodePoints(str);
  const std::vector<std::u32string> words = SplitOnSpaces(text);
  if (words.size() < 4) return NoBreak(str);
  // This is the position of the second space, leaving two words on each row. "AB CDE F GH" gives 2
  // + 3 + 1 = 6 and "AB CDE|F GH".
  return BreakAt(text, words[0].size() + words[1].size() + 1);
}

// The result is the total number of keys, not the number of extras; Keyboard() subtracts the
// answer's length. Adding 3 to an odd count makes the total even: 9 and 10 both give 12. A count
// of 5 gives 8, raised to 10, and 17 gives 20, cut to 18.
int WordleGame::ExtraLettersCount(int count) {
  const int total = count % 2 == 0 ? count + 2 : count + 3;
  return std::clamp(total, 10, 18);
}

CharArray WordleGame::Keyboard() {
  if (keyboard) return *keyboard;
  const int answerLength = static_cast<int>(answerArray.size());
  // An answer of 20 characters gives 18 - 20 = -2; the floor of 0 then leaves a keyboard of just
  // the answer's characters.
  const int extra = std::max(0, ExtraLettersCount(answerLength) - answerLength);
  const CharArray extraLetters = GetLetters(answerArray, extra);

  CharArray keys = answerArray;
  keys.insert(keys.end(), extraLetters.begin(), extraLetters.end());
  // Until this step the answer stands in order at the front of the keys.
  Shuffle(keys);
  keyboard = keys;
  return keys;
}

CharArray WordleGame::GetLetters(const CharArray& trimStr, int size) {
  const std::string lang = currentQuestion ? currentQuestion->keyboardLang : "en";
  // A copy, since Alphabet returns a reference into a table shared by later calls.
  std::u32string pool = Alphabet(lang);
  // Removes each occurrence of an answer character, including the repeats used as weights. Extra
  // letters therefore never match the answer, and a key appears for an answer character exactly as
  // often as the answer holds it.
  for (Char c : trimStr) pool.erase(std::remove(pool.begin(), pool.end(), c), pool.end());

  CharArray letters;
  // GetLetter would return U+0000 for an empty pool, the value that marks an empty slot on the
  // board.
  if (pool.empty()) return letters;
  letters.reserve(static_cast<size_t>(std::max(0, size)));
  for (int i = 0; i < size; ++i) letters.push_back(GetLetter(pool));
  return letters;
}

Char WordleGame::GetLetter(const std::u32string& chars) {
  if (chars.empty()) return U'\0';
  return chars[static_cast<size_t>(RandomRange(0, static_cast<int>(chars.size())))];
}

CharArray& WordleGame::Shuffle(CharArray& arr) {
  const int length = static_cast<int>(arr.size());
  for (int i = 0; i < length; ++i) {
    // The range includes i, so an element may stay in place, and leaves out positions already
    // settled; drawing from the whole array each time would favour some orders.
    const int j = RandomRange(i, length);
    std::swap(arr[static_cast<size_t>(i)], arr[static_cast<size_t>(j)]);
  }
  return arr;
}

Char WordleGame::GetLetterInIndex(int index) {
  if (index < 0) throw std::out_of_range("GetLetterInIndex: negative index");
  return answerArray.at(static_cast<size_t>(index));
}

const std::u32string& WordleGame::Alphabet(const std::string& keyboardLang) {
  // Decoded once, on the first call, and kept for the rest of the run, so returned references stay
  // valid.
  static const std::map<std::string, std::u32string> decoded = [] {
    std::map<std::string, std::u32string> table;
    for (const auto& [lang, letters] : kAlphabets) table[lang] = Utf8ToCodePoints(letters);
    return table;
  }();
  static const std::u32string latin = Utf8ToCodePoints(kLatin);
  const auto it = decoded.find(keyboardLang);
  return it == decoded.end() ? latin : it->second;
}

int WordleGame::NextEmptyIndex() {
  if (!currentQuestion || !currentQuestion->word) return -1;
  const CharArray& word = *currentQuestion->word;
  const auto it = std::find(word.begin(), word.end(), U'\0');
  return it == word.end() ? -1 : static_cast<int>(it - word.begin());
}

bool WordleGame::IsFinishTry() {
  if (!currentQuestion || !currentQuestion->word) return false;
  const CharArray& word = *currentQuestion->word;
  // A filled row need not be correct; this tests for empty slots only. A word with no slots counts
  // as filled.
  return std::find(word.begin(), word.end(), U'\0') == word.end();
}

bool WordleGame::IsFinishLevel() {
  if (!currentQuestion || !currentQuestion->wordColorState) return false;
  const auto& colors = *currentQuestion->wordColorState;
  return std::all_of(colors.begin(), colors.end(),
                     [](ColorLetterState c) { return c == ColorLetterState::green; });
}

bool WordleGame::LetterCorrent(int index) {
  if (!currentQuestion || !currentQuestion->word || index < 0) return false;
  const CharArray& word = *currentQuestion->word;
  const auto i = static_cast<size_t>(index);
  // The board and the answer may differ in length, so an index past either one is simply not
  // correct.
  return i < word.size() && i < answerArray.size() && word[i] == answerArray[i];
}

bool WordleGame::LetterExists(const std::string& letter) {
  // Only the first code point is looked up: "AB" is tested as "A".
  const std::u32string points = Utf8ToCodePoints(letter);
  if (points.empty()) return false;
  return std::find(answerArray.begin(), answerArray.end(), points.front()) != answerArray.end();
}

}  // namespace marbleth
