/*
 * Checks how a cloud database document is parsed, turned into saved levels, and later merged into
 * levels that already hold progress. A document comes from the fixture, is altered by the test,
 * passes through Parse and then goes to FirstFill for an empty entry or to Update for a played
 * one. SavedEntry builds the played entry from a first fill plus progress set by hand, so the
 * update cases rest on the first fill working. The threshold and version lookups are also called
 * directly on small lists. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentMerge.h"
#include "tests/content/ContentFixture.h"

namespace marbleth {
namespace {

namespace fx = content_fixture;
using Json = nlohmann::json;

// Builds levels that carry nothing but a number of empty questions and the VIP flag. The flag list
// may be shorter than the counts; levels beyond its end are not VIP.
std::vector<LevelProgress> LevelsOf(const std::vector<int>& questionCounts,
                                    const std::vector<bool>& vip = {}) {
  std::vector<LevelProgress> levels(questionCounts.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    levels[i].levels.resize(static_cast<size_t>(questionCounts[i]));
    levels[i].isVip = i < vip.size() && vip[i];
  }
  return levels;
}

// A level's star threshold is a share of the questions in the levels before it, cut to a whole
// number. For level 1 that is 0.59999996 * 10, just under 6, hence 5 and not 6. The share grows
// along the list: 12 of 20 at level 2, but 104 of 130 at level 13.
TEST(ContentMergeTest, ThresholdsWithTenQuestionsALevelFollowSinglePrecision) {
  std::vector<LevelProgress> levels = LevelsOf(std::vector<int>(14, 10));
  ContentMerge::ComputeThresholds(levels);
  const std::vector<int> stars = {0, 5, 12, 19, 26, 33, 41, 50, 59, 68, 77, 87, 96, 104};
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].starAmount, stars[i]) << "level " << i;
    // Coins rise by 50 a level from the first one on: 50, 100, 150.
    EXPECT_EQ(levels[i].coinAmount, 50 * static_cast<int>(i + 1)) << "level " << i;
  }
}

TEST(ContentMergeTest, VipLevelsGetNoThresholdAndDoNotCount) {
  std::vector<LevelProgress> levels = LevelsOf({10, 7, 10, 10}, {false, true, false, false});
  // Negative marks no computation would give, so that a write to the VIP level shows.
  levels[1].starAmount = -3;
  levels[1].coinAmount = -4;
  ContentMerge::ComputeThresholds(levels);
  EXPECT_EQ(levels[1].starAmount, -3);
  EXPECT_EQ(levels[1].coinAmount, -4);
  // Same value as for the second level of a list without VIP levels: 10 questions come before it,
  // not 17. The coins below are likewise those of a second and a third level.
  EXPECT_EQ(levels[2].starAmount, 5);
  EXPECT_EQ(levels[2].coinAmount, 100);
  EXPECT_EQ(levels[3].starAmount, 12);
  EXPECT_EQ(levels[3].coinAmount, 150);
}

ContentDocument Parse(const Json& doc) {
  return ContentMerge::ParseDocument(doc);
}

TEST(ContentMergeTest, FirstFillBuildsSortedLevelsWithTheFirstOpen) {
  // By order the levels run 4, 2, 3, 1. Level 4 drops out for want of questions, and the question
  // for levelNum 9 has no level to join, leaving ids 2, 3 and 1.
  Json doc = {
      {"levels",
       {fx::Level(1, 1, 3), fx::Level(2, 2, 1), fx::Level(3, 3, 2, true), fx::Level(4, 4, 0)}},
      {"questions_list",
       {fx::Question(1, 1, "A"), fx::Question(1, 2, "B"), fx::Question(2, 1, "C"),
        fx::Question(3, 1, "V"), fx::Question(9, 1, "ORPHAN")}}};
  doc["levels"][0]["title_lang"] = {{"en", "Films"}, {"he", "סרטים"}};
  doc["questions_list"][0]["keyboard"] = "he";
  LevelsDataBase entry;
  ContentMerge::FirstFill(entry, Parse(doc), 7);

  ASSERT_EQ(entry.levelProgresses.size(), 3u) << "level 4 had no questions";
  const LevelProgress& first = entry.levelProgresses[0];
  const LevelProgress& vip = entry.levelProgresses[1];
  const LevelProgress& last = entry.levelProgresses[2];
  EXPECT_EQ(first.id, 2);
  EXPECT_EQ(vip.id, 3);
  EXPECT_EQ(last.id, 1);
  // The first level in sorted order starts open, and so does the VIP level wherever it stands; the
  // remaining one waits locked.
  EXPECT_EQ(first.levelState, LevelState::progress);
  EXPECT_EQ(vip.levelState, LevelState::progress);
  EXPECT_EQ(last.levelState, LevelState::locked);
  // Thresholds follow document order: level 1 first (0), then level 2 after two questions.
  EXPECT_EQ(last.starAmount, 0);
  EXPECT_EQ(last.coinAmount, 50);
  // 0.59999996 * 2 is about 1.2 and is cut to 1.
  EXPECT_EQ(first.starAmount, static_cast<int>(0.59999996f * 2));
  EXPECT_EQ(first.coinAmount, 100);
  // The plain title is a single space even though the document names the level; the names go to
  // titleLang, which stays unset when the document has none.
  EXPECT_EQ(last.title, " ");
  EXPECT_EQ(last.titleLang->at("he"), "סרטים");
  EXPECT_FALSE(first.titleLang.has_value());
  EXPECT_EQ(last.imageName, "img1");
  ASSERT_EQ(last.levels.size(), 2u);
  EXPECT_EQ(last.levels[0].keyboardLang, "he");
  // A question without a keyboard field gets "en".
  EXPECT_EQ(last.levels[1].keyboardLang, "en");
  EXPECT_EQ(last.levels[0].questionText, "q1");
  EXPECT_EQ(last.levels[0].lifeNum, GameConsts::LIFE_NUM);
  EXPECT_FALSE(last.levels[0].isDone);
  EXPECT_EQ(entry.version, 7);
}

// A saved database of one done level (two solved questions) and one in progress.
LevelsDataBase SavedEntry() {
  LevelsDataBase entry;
  ContentMerge::FirstFill(entry, Parse(fx::Database()), 1);
  // The entry is sorted by order, so the document's first level, id 10, sits at index 1 and id 20
  // at index 0.
  LevelProgress& done = entry.levelProgresses[1];  // id 10, order 2
  done.levelState = LevelState::done;
  done.doneCount = 2;
  for (QuestionProgress& q : done.levels) {
    q.isDone = true;
    // Deliberately not the answer, so a case can tell whether an update rewrote the word of a
    // solved question.
    q.word = CharArray{U'X'};
  }
  QuestionProgress& open = entry.levelProgresses[0].levels[0];  // id 20, question 1
  // A half-filled board with one heart count of its own: an update may clear the letters, but the
  // cases below expect the hearts to stay at 2.
  open.word = CharArray{U'A', U'\0'};
  open.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green};
  open.lifeNum = 2;
  entry.stars = 2;
  return entry;
}

// Runs each change against a fresh document and a fresh SavedEntry, so no case sees the effect of
// another. The version and star checks in the loop hold for every case, whatever its own check
// looks at.
TEST(ContentMergeTest, UpdateKeepsProgressAndRefreshesContent) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    std::function<void(const LevelsDataBase&)> check;
  };
  // Looks a level up by id, since an update may move it to another index. The return type must
  // stay a reference: the checks keep references into the level, which would dangle if the lambda
  // returned a copy. A missing id throws, so the test fails instead of reading past the end.
  const auto level = [](const LevelsDataBase& e, int id) -> const LevelProgress& {
    for (const LevelProgress& l : e.levelProgresses) {
      if (l.id == id) return l;
    }
    throw std::out_of_range("no level " + std::to_string(id));
  };
  const std::vector<Case> cases = {
      {"unchanged answers touch nothing but the clue",
       [](Json& doc) { doc["questions_list"][2]["questionTxt"] = "new clue"; },
       [&](const LevelsDataBase& e) {
         // Entry 2 of the question list is question 1 of levelNum 2, which is the level with id
         // 20.
         const QuestionProgress& q = level(e, 20).levels[0];
         EXPECT_EQ(q.questionText, "new clue");
         EXPECT_EQ(q.lifeNum, 2);
         EXPECT_TRUE(q.word.has_value());
         EXPECT_EQ(level(e, 10).levelState, LevelState::done);
       }},
      {"a solved question's new answer shows all green",
       [](Json& doc) { doc["questions_list"][0]["answerTxt"] = "NEW"; },
       [&](const LevelsDataBase& e) {
         const QuestionProgress& q = level(e, 10).levels[0];
         EXPECT_TRUE(q.isDone);
         EXPECT_EQ(q.answer, "NEW");
         // The old word was a lone X. Since the question stays solved, word and letters are both
         // rebuilt from the new answer, with one green state for each of its three letters.
         EXPECT_EQ(q.word, (CharArray{U'N', U'E', U'W'}));
         EXPECT_EQ(q.letters, q.word);
         EXPECT_EQ(q.wordColorState, std::vector<ColorLetterState>(3, ColorLetterState::green));
         EXPECT_EQ(q.lettersColorState, q.wordColorState);
         EXPECT_EQ(level(e, 10).levelState, LevelState::done);
       }},
      {"an unsolved question's new answer clears its board",
       [](Json& doc) {
         doc["questions_list"][2]["answerTxt"] = "OTHER";
         doc["questions_list"][2]["category"] = "Song";
       },
       [&](const LevelsDataBase& e) {
         const QuestionProgress& q = level(e, 20).levels[0];
         EXPECT_EQ(q.answer, "OTHER");
         EXPECT_EQ(q.category, "Song");
         EXPECT_FALSE(q.word.has_value());
         EXPECT_FALSE(q.wordColorState.has_value());
         EXPECT_EQ(q.keyboardLang, "en");
         // A new answer clears the board but does not give hearts back.
         EXPECT_EQ(q.lifeNum, 2);
       }},
      {"a new question reopens a done level with a full heart count",
       [](Json& doc) { doc["questions_list"].push_back(fx::Question(1, 3, "THIRD")); },
       [&](const LevelsDataBase& e) {
         const LevelProgress& l = level(e, 10);
         EXPECT_EQ(l.levelState, LevelState::progress);
         ASSERT_EQ(l.levels.size(), 3u);
         // The added question starts with LIFE_NUM_VIP, unlike those of a first fill, which get
         // LIFE_NUM. The done count stays at 2, now out of 3 questions, which is why the level is
         // open again.
         EXPECT_EQ(l.levels[2].lifeNum, GameConsts::LIFE_NUM_VIP);
         EXPECT_EQ(l.doneCount, 2);
       }},
      {"a new level comes locked and sorted in",
       [](Json& doc) {
         doc["levels"].push_back(fx::Level(30, 3, 0));
         doc["questions_list"].push_back(fx::Question(3, 1, "NEWLEVEL"));
       },
       [&](const LevelsDataBase& e) {
         ASSERT_EQ(e.levelProgresses.size(), 3u);
         EXPECT_EQ(e.levelProgresses[0].id, 30);
         // Order 0 puts the new level in front, yet it stays locked; opening the first level
         // belongs to the first fill.
         EXPECT_EQ(e.levelProgresses[0].levelState, LevelState::locked);
         EXPECT_EQ(e.levelProgresses[0].starAmount, 0);
         // An update counts questions in sorted order, not document order as the first fill does.
         // One question now precedes level 20, and 0.59999996 * 1 is cut to 0; in document order
         // it would be two questions and a threshold of 1.
         EXPECT_EQ(level(e, 20).starAmount, static_cast<int>(0.59999996f * 1));
       }},
      {"level details are refreshed, levels gone from the document stay",
       [](Json& doc) {
         doc["levels"] = Json::array({fx::Level(20, 2, 5)});
         doc["levels"][0]["image"] = "fresh";
         doc["levels"][0]["isSpecialLevel"] = true;
         doc["levels"][0]["title_lang"] = {{"en", "T"}};
       },
       [&](const LevelsDataBase& e) {
         ASSERT_EQ(e.levelProgresses.size(), 2u);
         // Its order went from 1 to 5, so it now sorts behind level 10, which keeps its saved
         // order of 2 although the document no longer lists it.
         EXPECT_EQ(e.levelProgresses[1].id, 20);
         EXPECT_EQ(e.levelProgresses[1].imageName, "fresh");
         EXPECT_TRUE(e.levelProgresses[1].isSpecialLevel);
         EXPECT_EQ(e.levelProgresses[1].titleLang->at("en"), "T");
         EXPECT_EQ(level(e, 10).levels.size(), 2u);
         EXPECT_FALSE(level(e, 10).titleLang.has_value());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json doc = fx::Database();
    c.change(doc);
    LevelsDataBase entry = SavedEntry();
    ContentMerge::Update(entry, Parse(doc), 4);
    EXPECT_EQ(entry.version, 4);
    EXPECT_EQ(entry.stars, 2);
    c.check(entry);
  }
}

// Each case spoils one field of an otherwise complete document, so the exception can come only
// from that field. Optional fields are included: title_lang and keyboard may be absent, but not of
// the wrong type.
TEST(ContentMergeTest, ABadRequiredFieldRefusesTheDocument) {
  const std::vector<std::pair<const char*, std::function<void(Json&)>>> cases = {
      {"no levels", [](Json& d) { d.erase("levels"); }},
      {"questions not a list", [](Json& d) { d["questions_list"] = Json::object(); }},
      {"level not a map", [](Json& d) { d["levels"][0] = 5; }},
      {"level id missing", [](Json& d) { d["levels"][0].erase("id"); }},
      {"isVIP a number", [](Json& d) { d["levels"][0]["isVIP"] = 1; }},
      {"order a fraction", [](Json& d) { d["levels"][1]["order"] = 1.5; }},
      {"levelNum beyond 32 bits", [](Json& d) { d["levels"][1]["levelNum"] = 5000000000LL; }},
      {"title_lang a text", [](Json& d) { d["levels"][0]["title_lang"] = "Films"; }},
      {"title not a text",
       [](Json& d) {
         d["levels"][0]["title_lang"] = {{"en", 3}};
       }},
      {"answer missing", [](Json& d) { d["questions_list"][3].erase("answerTxt"); }},
      {"keyboard a list", [](Json& d) { d["questions_list"][0]["keyboard"] = Json::array(); }},
      {"category null", [](Json& d) { d["questions_list"][0]["category"] = nullptr; }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    Json doc = fx::Database();
    change(doc);
    EXPECT_THROW(Parse(doc), std::invalid_argument);
  }
  Json whole = fx::Database();
  // A number written as 2.0 is still whole and is accepted, unlike the 1.5 refused above.
  whole["levels"][0]["order"] = 2.0;
  EXPECT_EQ(Parse(whole).levels[0].order, 2);
}

TEST(ContentMergeTest, DbInfoVersionFindsTheEntryByCode) {
  // Apart from the first, each row has a flaw: a version given as text, a code that is not text,
  // and no version at all. The row with code 7 stands before data_he, so that lookup has to step
  // over it without failing.
  const std::vector<std::map<std::string, Json>> dbInfo = {
      {{"code", "data_en"}, {"version", 4}},
      {{"code", "data_fr"}, {"version", "4"}},
      {{"code", 7}, {"version", 1}},
      {{"code", "data_he"}},
  };
  EXPECT_EQ(ContentMerge::DbInfoVersion(dbInfo, "data_en"), 4);
  // The text "4" is not converted; such a version counts as not found.
  EXPECT_EQ(ContentMerge::DbInfoVersion(dbInfo, "data_fr"), std::nullopt);
  EXPECT_EQ(ContentMerge::DbInfoVersion(dbInfo, "data_he"), std::nullopt);
  EXPECT_EQ(ContentMerge::DbInfoVersion(dbInfo, "data_de"), std::nullopt);
}

}  // namespace
}  // namespace marbleth
