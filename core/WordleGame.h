#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/QuestionProgress.h"
#include "core/SplitString.h"

namespace marbleth {

// The answer of the question on screen and everything the board derives from
// it: the cleaned answer (its characters are the answer slots), the split over
// two tile rows, the keyboard letters, and the checks a try is judged by.
//
// A character is one Unicode code point; lengths and positions (splitIndex,
// the row-split thresholds, keyboard sizes) count code points. Random choices
// go through Platform::Get().random; without one installed a fixed-seed
// generator stands in. Main thread only.
class WordleGame {
 public:
  WordleGame() = delete;

  // Module state; always describes the answer most recently given to SetWord
  // or SetWordFireStore.
  static inline CharArray answerArray;              // one character per slot
  static inline std::string answerTxt;              // the answer without separators
  static inline std::optional<CharArray> keyboard;  // null until Keyboard() after a new answer
  // The separator characters, removed from answers; they get no slot and no key.
  static constexpr std::array<Char, 10> specialSymbols{
      U'\'', U'-', U' ', U'|', U'.', U'"', U'\u05F2', U'\u05F4', U'\u05F3', U'`'};

  // The question whose `word`, `wordColorState` and `keyboardLang` the checks
  // and GetLetters read. Not owned; the question screen points it at the
  // question on screen and must reset it (nullptr) before that record moves or
  // dies. Without a question, keyboards use the Latin alphabet and the checks
  // answer as for an empty board (NextEmptyIndex -1, the others false).
  static void SetCurrentQuestion(QuestionProgress* question);
  static QuestionProgress* CurrentQuestion();

  // Makes `word` the current answer, clears `keyboard`, and returns the row
  // split of the uncleaned answer with cleanStr = answerTxt.
  static SplitString SetWord(const std::string& word);
  // As SetWord; returns answerArray.
  static CharArray SetWordFireStore(const std::string& word);

  // Row split of an uncleaned answer; cleanStr = answerTxt.
  static SplitString SplitIndex(const std::string& str);
  // Row splits for answers of two, three and four space-separated parts;
  // cleanStr stays empty. "|" stands at position splitIndex of formatedStr.
  static SplitString Place2Word(const std::string& str);
  static SplitString Place3Word(const std::string& str);
  static SplitString Place4Word(const std::string& str);

  // Keyboard size for an answer of `count` characters: count + 2 (even) or
  // count + 3 (odd), clamped to [10, 18].
  static int ExtraLettersCount(int count);
  // The keyboard of the current answer: made on the first call after the
  // answer was set (answer characters plus extra letters, shuffled) and
  // returned unchanged on later calls.
  static CharArray Keyboard();
  // `size` letters drawn independently from the current question's alphabet
  // with every character of trimStr removed. When nothing of the alphabet is
  // left, no letters can be drawn and the result is empty.
  static CharArray GetLetters(const CharArray& trimStr, int size);
  // One character of `chars`, uniformly over its positions; U+0000 when empty.
  static Char GetLetter(const std::u32string& chars);
  // Fisher-Yates in place; returns arr.
  static CharArray& Shuffle(CharArray& arr);
  // answerArray[index]; throws std::out_of_range outside the answer.
  static Char GetLetterInIndex(int index);

  // The alphabet of a keyboardLang ("fr", "he", "de", "es", "pt", "ru", "pl",
  // "it", "ar", "jp"; anything else the Latin A-Z).
  static const std::u32string& Alphabet(const std::string& keyboardLang);

  // Checks of the current question's board against the current answer.
  static int NextEmptyIndex();                          // first slot holding 0, or -1
  static bool IsFinishTry();                            // no slot holds 0
  static bool IsFinishLevel();                          // every slot is green
  static bool LetterCorrent(int index);                 // word[index] == answerArray[index]
  static bool LetterExists(const std::string& letter);  // its character is in answerTxt
};

}  // namespace marbleth
