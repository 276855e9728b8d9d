#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ColorLetterState.h"
#include "core/GameConsts.h"

namespace marbleth {

// One character of an answer: a Unicode code point. U+0000 marks an empty slot.
using Char = char32_t;
using CharArray = std::vector<Char>;

// One question and the puzzle state of it. Plain data; fields in stored order.
struct QuestionProgress {
  std::string questionText;
  bool isDone = false;
  int64_t timeNextLifeURL = 0;
  int64_t timeNextLifeLocal = 0;
  std::string category;
  std::string answer;
  std::string keyboardLang = "en";
  int lifeNum = GameConsts::LIFE_NUM;
  int id = 0;
  int topicId = 0;
  std::optional<CharArray> word;
  std::optional<std::vector<ColorLetterState>> wordColorState;
  std::optional<CharArray> letters;
  std::optional<std::vector<ColorLetterState>> lettersColorState;

  bool operator==(const QuestionProgress&) const = default;
};

}  // namespace marbleth
