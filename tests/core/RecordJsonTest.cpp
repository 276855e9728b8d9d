/*
 * Checks that the saved records turn into JSON and back without loss, and that the stored form
 * stays stable. One sample tree, built from questions in three stages of play, feeds the tests of
 * the round trip, the member order and the raw stored values. The remaining tests read small
 * hand-written texts to fix how absent, unknown and wrongly typed members are handled. Tests pick
 * items of the tree by position, so its order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RecordJson.h"

namespace marbleth {
namespace {

// Lists the names in stored order, which works because OrderedJson keeps the order of insertion;
// the plain nlohmann::json sorts its keys.
std::vector<std::string> Keys(const OrderedJson& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Leaves word, letters and both colour lists unset, so they must be stored as null rather than as
// empty lists. The quotes and the backslash test the escaping.
QuestionProgress NeverShownQuestion() {
  QuestionProgress q;
  q.questionText = "🍎📱 \"quoted\" \\ back";
  q.category = "Brands \"2024\"";
  q.answer = "APPLE";
  q.id = 11;
  q.topicId = 3;
  return q;
}

QuestionProgress HalfPlayedQuestion() {
  QuestionProgress q;
  q.questionText = "👨‍👩‍👧 🏠";
  q.category = "משפחה";
  q.answer = "בית ספר";
  q.keyboardLang = "he";
  q.lifeNum = 2;
  q.id = 12;
  q.topicId = 3;
  q.timeNextLifeURL = 1735689600;
  // Too large for 32 bits, so a narrower type anywhere on the way would change it.
  q.timeNextLifeLocal = 4102444800123;
  // U'\0' marks an empty slot. Gaps stand between letters as well as at the end, so slots have to
  // keep their positions.
  q.word = CharArray{U'\u05D1', U'\0', U'\u05EA', U'\0', U'\0', U'\u05E8'};
  q.wordColorState = std::vector<ColorLetterState>{
      ColorLetterState::green, ColorLetterState::white, ColorLetterState::yellow,
      ColorLetterState::white, ColorLetterState::white, ColorLetterState::white};
  q.letters = CharArray{U'\u05E8', U'\u05D1', U'\u05D9', U'\u05EA', U'\u05E1',
                        U'\u05E4', U'\u05D0', U'\u05D8', U'\u05DA', U'\u05D2'};
  q.lettersColorState = std::vector<ColorLetterState>(10, ColorLetterState::white);
  (*q.lettersColorState)[1] = ColorLetterState::green;
  (*q.lettersColorState)[6] = ColorLetterState::disable;
  return q;
}

// All slots are filled and green, and the heart count differs from the default, so a reader that
// skipped it would be caught.
QuestionProgress SolvedQuestion() {
  QuestionProgress q;
  q.questionText = "☀️";
  q.answer = "SUN";
  q.isDone = true;
  q.lifeNum = GameConsts::LIFE_NUM_VIP;
  q.word = CharArray{U'S', U'U', U'N'};
  q.wordColorState = std::vector<ColorLetterState>(3, ColorLetterState::green);
  q.letters = CharArray{U'N', U'U', U'S'};
  q.lettersColorState = std::vector<ColorLetterState>(3, ColorLetterState::green);
  return q;
}

// Level 0 of the first database holds the never shown, half played and solved questions at
// positions 0, 1 and 2, and the tests rely on those positions.
std::vector<LevelsDataBase> SampleTree() {
  LevelProgress level;
  level.imageName = "level_1";
  level.titleLang = std::map<std::string, std::string>{{"en", "Food \"&\" drinks"}, {"he", "אוכל"}};
  level.isVip = true;
  level.levelNum = 1;
  level.order = 2;
  level.topicId = 3;
  level.doneCount = 1;
  level.levelState = LevelState::progress;
  level.levels = {NeverShownQuestion(), HalfPlayedQuestion(), SolvedQuestion()};
  level.id = 40;

  // levelState is not set here, so the default is saved and loaded too.
  LevelProgress locked;
  locked.imageName = "level_2";
  locked.levelNum = 2;
  locked.starAmount = 5;
  locked.coinAmount = 150;
  locked.levels = {NeverShownQuestion()};
  locked.id = 41;

  ChampionObject champion;
  champion.questionSolved = 1;
  champion.levelProgress = level;  // reachable twice, stored twice
  champion.needsToTakePrize = true;

  LevelsDataBase hebrew;
  hebrew.levelProgresses = {level, locked};
  hebrew.dataBase = static_cast<int>(DataBase::data_he);
  hebrew.version = 7;
  hebrew.stars = 1;
  hebrew.questionSolved = 1;
  hebrew.allTimeStars = 1;
  hebrew.weekStars = 1;
  hebrew.monthStars = 1;
  hebrew.championObject = champion;
  hebrew.championQuestionSolvedDay = 1;
  hebrew.championObjectQuestionList = std::vector<QuestionProgress>{NeverShownQuestion()};

  // Both optional champion members stay unset here, which gives the tests an absent case beside
  // the filled one.
  LevelsDataBase english;  // no champion, no pool
  english.levelProgresses = {locked};
  return {hebrew, english};
}

// The comparison of whole trees covers the fields; the checks after it make sure that unset
// members come back unset and that an empty slot is still a NUL character, not a missing entry.
TEST(RecordJsonTest, TreeSurvivesSaveAndLoad) {
  const std::vector<LevelsDataBase> tree = SampleTree();
  const std::string text = ToJson(tree).dump();

  std::vector<LevelsDataBase> loaded;
  FromJson(OrderedJson::parse(text), loaded);
  EXPECT_EQ(loaded, tree);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_FALSE(loaded[1].championObject.has_value());
  EXPECT_FALSE(loaded[1].championObjectQuestionList.has_value());
  EXPECT_FALSE(loaded[0].levelProgresses[0].levels[0].word.has_value());
  EXPECT_EQ((*loaded[0].levelProgresses[0].levels[1].word)[1], U'\0');
}

// Fixes the written order of the names, so moving, renaming or adding a member in the writer fails
// here even when the round trip still works.
TEST(RecordJsonTest, MembersAreWrittenInFieldOrder) {
  const OrderedJson db = ToJson(SampleTree()[0]);
  EXPECT_EQ(Keys(db), (std::vector<std::string>{
                          "levelProgresses", "dataBase", "version", "stars", "questionSolved",
                          "allTimeStars", "weekStars", "monthStars", "championObject",
                          "championQuestionSolvedDay", "championObjectQuestionList"}));
  EXPECT_EQ(Keys(db["levelProgresses"][0]),
            (std::vector<std::string>{"imageName", "title", "titleLang", "isSpecialLevel", "isVip",
                                      "levelNum", "order", "topicId", "doneCount", "starAmount",
                                      "coinAmount", "levelState", "levels", "id"}));
  EXPECT_EQ(
      Keys(db["levelProgresses"][0]["levels"][0]),
      (std::vector<std::string>{"questionText", "isDone", "timeNextLifeURL", "timeNextLifeLocal",
                                "category", "answer", "keyboardLang", "lifeNum", "id", "topicId",
                                "word", "wordColorState", "letters", "lettersColorState"}));
  EXPECT_EQ(Keys(db["championObject"]),
            (std::vector<std::string>{"questionSolved", "levelProgress", "needsToTakePrize",
                                      "isFromVideo", "needsToDelete"}));
}

TEST(RecordJsonTest, StoredFormReadsWithAPlainParser) {
  const std::string text = ToJson(SampleTree()).dump();
  EXPECT_NE(text.find("\"\\u0000\""), std::string::npos) << "empty slot as the NUL string";

  const nlohmann::json plain = nlohmann::json::parse(text);
  const nlohmann::json& level = plain[0]["levelProgresses"][0];
  // Enums are stored as their numbers, so renumbering one would change the meaning of records
  // already saved.
  EXPECT_EQ(plain[0]["dataBase"], 8);
  EXPECT_EQ(level["levelState"], 0);
  EXPECT_EQ(level["titleLang"]["he"], "אוכל");
  EXPECT_TRUE(level["levels"][0]["word"].is_null());
  EXPECT_TRUE(level["levels"][0]["lettersColorState"].is_null());
  EXPECT_EQ(level["levels"][0]["questionText"], "🍎📱 \"quoted\" \\ back");

  const nlohmann::json& halfPlayed = level["levels"][1];
  EXPECT_EQ(halfPlayed["word"],
            nlohmann::json::parse(R"(["ב","\u0000","ת","\u0000","\u0000","ר"])"));
  EXPECT_EQ(halfPlayed["word"][1].get<std::string>(), std::string(1, '\0'));
  // White is 0, yellow 1 and green 2, so green, white, yellow and three whites give 2,0,1,0,0,0.
  // Disable is 3, as the next check shows.
  EXPECT_EQ(halfPlayed["wordColorState"], nlohmann::json::parse("[2,0,1,0,0,0]"));
  EXPECT_EQ(halfPlayed["lettersColorState"][6], 3);
  EXPECT_EQ(halfPlayed["timeNextLifeLocal"], 4102444800123LL);
  EXPECT_TRUE(plain[1]["championObject"].is_null());
  EXPECT_TRUE(plain[1]["championObjectQuestionList"].is_null());
}

TEST(RecordJsonTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  QuestionProgress q;
  // An empty string is read as an empty slot too, although the writer uses the NUL string:
  // "C","","" becomes C and two NULs.
  FromJson(OrderedJson::parse(R"({"answer":"CAT","futureField":[1,2],"word":["C","",""]})"), q);
  EXPECT_EQ(q.answer, "CAT");
  EXPECT_EQ(q.keyboardLang, "en");
  EXPECT_EQ(q.lifeNum, GameConsts::LIFE_NUM);
  EXPECT_EQ(q.word, (CharArray{U'C', U'\0', U'\0'}));
  EXPECT_FALSE(q.letters.has_value());

  LevelProgress l;
  // A null titleLang is accepted, unlike a null answer, which throws. The empty object in levels
  // yields a question with its defaults.
  FromJson(OrderedJson::parse(R"({"levels":[{}],"titleLang":null})"), l);
  EXPECT_EQ(l.title, " ");
  EXPECT_EQ(l.levelState, LevelState::locked);
  ASSERT_EQ(l.levels.size(), 1u);
  EXPECT_EQ(l.levels[0], QuestionProgress{});

  std::vector<LevelsDataBase> list;
  FromJson(OrderedJson::parse(R"([{"dataBase":9}])"), list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].dataBase, 9);
  EXPECT_TRUE(list[0].levelProgresses.empty());
}

TEST(RecordJsonTest, WrongTypesThrow) {
  // Each text must itself be valid JSON. Parse errors derive from the same exception type, so a
  // malformed text would pass without ever reaching FromJson. 4294967296 is 2^32, one more than 32
  // bits can hold, and must be refused rather than wrapped to 0.
  const char* questions[] = {
      R"({"isDone":"true"})",      R"({"lifeNum":"5"})",
      R"({"lifeNum":1.5})",        R"({"id":true})",
      R"({"lifeNum":4294967296})", R"({"word":"AB"})",
      R"({"word":[65]})",          R"({"wordColorState":["0"]})",
      R"({"answer":null})",        R"([])",
  };
  for (const char* text : questions) {
    QuestionProgress q;
    EXPECT_THROW(FromJson(OrderedJson::parse(text), q), nlohmann::json::exception) << text;
  }
  // Covers a wrong container, a wrong value inside a map, and a wrong item inside a list, so the
  // error has to come through from nested readers too.
  const char* levels[] = {R"({"titleLang":[]})", R"({"titleLang":{"en":1}})", R"({"levels":{}})",
                          R"({"levels":[1]})"};
  for (const char* text : levels) {
    LevelProgress l;
    EXPECT_THROW(FromJson(OrderedJson::parse(text), l), nlohmann::json::exception) << text;
  }
  std::vector<LevelsDataBase> list;
  // A single database object is not taken as a list of one.
  EXPECT_THROW(FromJson(OrderedJson::parse(R"({"dataBase":0})"), list), nlohmann::json::exception);
  ChampionObject c;
  EXPECT_THROW(FromJson(OrderedJson::parse(R"({"levelProgress":5})"), c),
               nlohmann::json::exception);
}

}  // namespace
}  // namespace marbleth
