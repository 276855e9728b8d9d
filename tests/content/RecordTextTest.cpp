/*
 * Holds the direct text path, RecordText::Write and RecordText::Read, to the results of the slower
 * route through a JSON tree. The writer must produce the same bytes as ToJson followed by
 * SaveJson. The reader must give the same records as FromJson or fail with the same error id.
 * Sample records and a list of hand-written texts feed both routes, so the tree serves as the
 * expected value and few results are spelled out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/RecordText.h"
#include "content/SaveJson.h"
#include "core/RecordJson.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

// The id picks the variant. Id 0 carries the two int64 extremes, id 1 leaves the optional word and
// letter fields unset, and the others use ordinary times. The question text mixes quotes, a
// backslash, a control byte and two- and four-byte UTF-8, while the category holds bytes that are
// never valid UTF-8.
QuestionProgress Question(int id) {
  QuestionProgress q;
  q.questionText =
      "<sprite name=\"1F600\"> \"quoted\" back\\slash\ttab\x01 \xD7\xA9 \xF0\x9F\x8E\xAC";
  q.isDone = id % 2 == 0;
  q.timeNextLifeURL = id == 0 ? INT64_MAX : -1;
  q.timeNextLifeLocal = id == 0 ? INT64_MIN : 1767225600;
  q.category = "bad bytes \xFF\xC0 kept apart";
  q.answer = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  q.lifeNum = INT_MIN;
  q.id = INT_MAX;
  q.topicId = id;
  if (id != 1) {
    // Includes an embedded NUL, a lone surrogate (0xD800) and a value one past the last code point
    // (0x110000), none of which a plain character loop can pass straight through to JSON text.
    q.word = CharArray{U'\u05E9', U'\0', U'\U0001F600', 0xD800, 0x110000, U'A'};
    q.wordColorState =
        std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::disable};
    q.letters = CharArray{U'\0', U'"', U'\\', U'\n'};
    // Set but empty, which has to stay distinct from the unset field that id 1 produces.
    q.lettersColorState = std::vector<ColorLetterState>{};
  }
  return q;
}

LevelProgress Level(int id) {
  LevelProgress l;
  l.imageName = "img";
  l.title = "Level \"" + std::to_string(id) + "\"";
  // Three states are covered: id 0 leaves titleLang unset, id 1 sets an empty map, and id 2 has
  // entries, one with a quote in its key so that keys need escaping too.
  if (id == 1) l.titleLang = std::map<std::string, std::string>{};
  if (id == 2) l.titleLang = std::map<std::string, std::string>{{"fr", "Niveau"}, {"he\"", "x"}};
  l.isSpecialLevel = id == 1;
  l.isVip = true;
  l.levelState = LevelState::done;
  for (int i = 0; i < 3; ++i) l.levels.push_back(Question(i));
  l.id = -id;
  return l;
}

// One full record, one whose champion object is default-made, and one with nothing set, so
// present, default and absent optionals each get written.
std::vector<LevelsDataBase> Sample() {
  LevelsDataBase full;
  for (int i = 0; i < 3; ++i) full.levelProgresses.push_back(Level(i));
  full.dataBase = 8;
  full.championObject = ChampionObject{3, Level(2), true, false, true};
  full.championObjectQuestionList = std::vector<QuestionProgress>{Question(0)};
  LevelsDataBase bare;
  bare.championObject = ChampionObject{};
  LevelsDataBase empty;
  return {full, bare, empty};
}

// What the tree path reads from a text: the records, or the error's id.
std::string TreeOutcome(const std::string& text) {
  // Failures are reduced to the library's numeric error id. Both routes must then fail for the
  // same kind of reason, while their message texts may differ.
  try {
    std::vector<LevelsDataBase> list;
    FromJson(Json::parse(text), list);
    return SaveJson::ConvertToJsonString(ToJson(list));
  } catch (const nlohmann::json::exception& e) {
    return "error " + std::to_string(e.id);
  }
}

// The records read directly go back out through the tree writer, the same one TreeOutcome uses, so
// a difference between the two strings can only come from reading.
std::string DirectOutcome(const std::string& text) {
  try {
    return SaveJson::ConvertToJsonString(ToJson(RecordText::Read(text)));
  } catch (const nlohmann::json::exception& e) {
    return "error " + std::to_string(e.id);
  }
}

TEST(RecordTextTest, WritesExactlyWhatTheJsonTreeWrites) {
  const auto list = Sample();
  EXPECT_EQ(RecordText::Write(list), SaveJson::ConvertToJsonString(ToJson(list)));
  EXPECT_EQ(RecordText::Write({}), "[]");
}

TEST(RecordTextTest, ReadsBackWhatItWrote) {
  const auto list = Sample();
  const std::string text = RecordText::Write(list);
  EXPECT_EQ(DirectOutcome(text), TreeOutcome(text));

  // Valid text and characters come back unchanged.
  std::vector<LevelsDataBase> clean = list;
  // Only text that survives a round trip can be compared record by record, so the invalid category
  // bytes and the unpaired or out-of-range characters are replaced first.
  for (auto& d : clean) {
    for (auto& l : d.levelProgresses) {
      for (auto& q : l.levels) {
        q.category = "plain";
        if (q.word) q.word = CharArray{U'\u05E9', U'\0', U'\U0001F600'};
      }
    }
    if (d.championObject && d.championObject->levelProgress) {
      // The champion's level is a separate copy that the loop above did not reach, so an already
      // cleaned level takes its place. front() needs a non-empty list, which the full sample
      // record has.
      d.championObject->levelProgress = d.levelProgresses.front();
    }
    if (d.championObjectQuestionList) d.championObjectQuestionList->clear();
  }
  EXPECT_EQ(RecordText::Read(RecordText::Write(clean)), clean);
}

class RecordTextReadTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordTextReadTest, ReadsWhatTheTreeReads) {
  EXPECT_EQ(DirectOutcome(GetParam()), TreeOutcome(GetParam())) << GetParam();
}

// Several texts sit on a limit: -9223372036854775808 is the smallest int64, 9223372036854775808 is
// one above the largest, and 3000000000 does not fit in 32 bits. Repeated keys, an escaped key and
// nulls check that the direct reader resolves them as the tree does.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordTextReadTest,
    ::testing::Values(
        "[]", " [ { } ] ", R"([{"version":1,"version":2}])", R"([{"vers\u0069on":5}])",
        R"([{"levelProgresses":null,"championObject":null,"championObjectQuestionList":null}])",
        R"([{"levelProgresses":[{"levels":null,"titleLang":{"a":"1","a":"2"}}]}])",
        R"([{"levelProgresses":[{"levels":[{"word":["","ab","\u0000","\ud83d\ude00"],
            "letters":null,"wordColorState":[0,3,7]}]}]}])",
        R"([{"levelProgresses":[{"title":"a\/b\u00e9"}]}])",
        R"([{"levelProgresses":[{"levels":[{"timeNextLifeURL":-9223372036854775808}]}]}])",
        R"([{"championObject":{"levelProgress":{"title":"t"},"isFromVideo":true}}])",
        // Left to the tree: unknown keys, a byte order mark.
        R"([{"extra":{"deep":[1,2.5]},"version":3}])", "\xEF\xBB\xBF[]",
        // Errors of type.
        R"({"a":1})", "[1]", R"([{"version":"3"}])", R"([{"version":1.0}])",
        R"([{"version":3000000000}])", R"([{"levelProgresses":{}}])",
        R"([{"levelProgresses":[{"levels":[{"timeNextLifeURL":9223372036854775808}]}]}])",
        R"([{"levelProgresses":[{"levels":[{"word":[1]}]}]}])", R"([{"championObject":[]}])",
        R"([{"levelProgresses":[{"isVip":1}]}])",
        // Errors of syntax.
        "", "[", R"([{"version":1,}])", "[] x", "[{\"levelProgresses\":[{\"title\":\"\xFF\"}]}]",
        R"([{"version":01}])"));

}  // namespace
}  // namespace marbleth
