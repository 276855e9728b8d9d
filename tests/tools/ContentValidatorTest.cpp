/*
 * Checks which faults ContentValidator finds in question databases and in the general settings,
 * and how it names their place. The tests start from content without faults, change one thing and
 * expect exactly one fault, so a check that is too strict fails as surely as one that is absent.
 * Databases come from SmallDatabase, while the settings are read from the real source. A validator
 * gathers faults, used sprites and uncovered letters over several calls, so most cases build a
 * fresh one. The last test combines the settings and a database through CheckDatabaseSet.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "tools/ContentValidator.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

// Names are code points in lower-case hex, joined by a dash when an emoji has several.
// SmallDatabase uses the first five; 1f30d stays unused so that a test can tell used sprites from
// known ones.
SpriteIndex TestSprites() {
  return SpriteIndex::FromNames({"1f436", "1f431", "1f9c0", "2764-fe0f", "2b50", "1f30d"});
}

// Two ordinary levels and a VIP level, one question each.
Json SmallDatabase(const std::string& keyboard) {
  Json titles = Json::object();
  // Taking the codes from the validator gives the VIP level a title in every language it asks for,
  // also after one is added.
  for (const std::string& code : ContentValidator::InterfaceLanguages()) titles[code] = "VIP";
  // Questions belong to a level through levelNum and topicId together, which is why all three can
  // have id 1: ids need to differ only within a level. ICE CREAM and STAR-LOVE show that a space
  // and a hyphen are allowed in answers. nlohmann reads a braced list as an object when all its
  // elements are pairs that begin with a text, and as an array otherwise, so the number of braces
  // matters here.
  return {
      {"levels",
       {{{"id", 1},
         {"image", "1f436"},
         {"isVIP", false},
         {"isSpecialLevel", false},
         {"levelNum", 1},
         {"order", 1},
         {"topicId", 1}},
        {{"id", 2},
         {"image", "1f431"},
         {"isVIP", false},
         {"isSpecialLevel", false},
         {"levelNum", 2},
         {"order", 2},
         {"topicId", 2}},
        {{"id", 3},
         {"image", "2b50"},
         {"title_lang", titles},
         {"isVIP", true},
         {"isSpecialLevel", true},
         {"levelNum", 3},
         {"order", 3},
         {"topicId", 3}}}},
      {"questions_list",
       {{{"levelNum", 1},
         {"topicId", 1},
         {"id", 1},
         {"questionTxt", "🐶,🧀"},
         {"answerTxt", "DOG"},
         {"category", "Animal"},
         {"keyboard", keyboard}},
        {{"levelNum", 2},
         {"topicId", 2},
         {"id", 1},
         {"questionTxt", "🐱"},
         {"answerTxt", "ICE CREAM"},
         {"category", "Food"},
         {"keyboard", keyboard}},
        {{"levelNum", 3},
         {"topicId", 3},
         {"id", 1},
         {"questionTxt", "⭐,❤️"},
         {"answerTxt", "STAR-LOVE"},
         {"category", "Mix"},
         {"keyboard", keyboard}}}},
  };
}

// The settings tests depend on this source: a field renamed or removed there changes what their
// cases do.
Json RealGeneralSettings() {
  std::ifstream in(MB_SOURCE_DIR "/assets/content/generalData.json");
  std::stringstream text;
  text << in.rdbuf();
  // A source that cannot be opened gives an empty text, which parse refuses with an exception, so
  // the test fails here and not on some later field.
  return Json::parse(text.str());
}

// One row of the fault table: a database to start from, a change to it, and the place and wording
// of the single fault that must follow.
struct FaultCase {
  const char* name;
  // The document name, such as data_en; the part after the underscore is the keyboard language.
  std::string database;
  // Gets a database built for this case alone, so it may alter or erase freely.
  std::function<void(Json&)> change;
  // The one fault expected: list, index, field and a part of the message.
  std::string list;
  // Counts from 0; -1 when the fault concerns a list as a whole and not one of its entries.
  int index;
  // Dotted for a nested field, as in title_lang.ja, and empty when the entry itself is at fault.
  std::string field;
  // Only a part is compared, so the rest of the wording can change without touching the table.
  std::string message;
};

std::string Describe(const std::vector<ContentFault>& faults) {
  std::string text;
  for (const auto& fault : faults) text += "  " + fault.ToString() + "\n";
  return text;
}

TEST(ContentValidatorTest, SmallDatabasesAreClean) {
  for (const char* name : {"data_en", "data_fr"}) {
    ContentValidator validator(TestSprites());
    // substr(5) drops the data_ prefix: data_fr gives the keyboard fr.
    validator.ValidateDatabase(name, SmallDatabase(std::string(name).substr(5)));
    EXPECT_TRUE(validator.Faults().empty()) << name << "\n" << Describe(validator.Faults());
    // Five names out of the six known ones. The heart is listed as 2764-fe0f, since the question
    // writes it with its variation selector.
    EXPECT_EQ(validator.SpritesUsed(),
              (std::set<std::string>{"1f436", "1f431", "1f9c0", "2764-fe0f", "2b50"}));
  }
}

TEST(ContentValidatorTest, EachDatabaseFaultIsReportedWhereItIs) {
  // Each call gives a small function that looks up entry i in whatever database it is handed. The
  // Json& return type is needed: without it the function would return a copy, and the change would
  // be lost.
  auto question = [](int i) { return [i](Json& db) -> Json& { return db["questions_list"][i]; }; };
  auto level = [](int i) { return [i](Json& db) -> Json& { return db["levels"][i]; }; };
  // The first question and the first level serve most cases. The changes capture these by
  // reference, which holds because the table is used only within this test.
  auto q0 = question(0);
  auto l0 = level(0);
  // Each change is chosen to have no side effects that are faults too. The question of no level,
  // for instance, is first copied to the end of the list; without that copy level 0 would have no
  // question left and a second fault would appear. Appended questions are found at index 3, after
  // the three that exist. Order 0 on the second level breaks the map order because the first has
  // 1, while order 1 there is a duplicate instead.
  const std::vector<FaultCase> cases = {
      {"missing level field", "data_en", [&](Json& db) { l0(db).erase("image"); }, "levels", 0,
       "image", "missing"},
      {"wrong kind", "data_en", [&](Json& db) { l0(db)["isVIP"] = "no"; }, "levels", 0, "isVIP",
       "must be a boolean, is a text"},
      {"fraction", "data_en", [&](Json& db) { l0(db)["order"] = 1.5; }, "levels", 0, "order",
       "whole number"},
      {"number beyond 32 bits", "data_en", [&](Json& db) { q0(db)["id"] = 5000000000LL; },
       "questions_list", 0, "id", "32 bits"},
      {"level id twice", "data_en", [&](Json& db) { level(1)(db)["id"] = 1; }, "levels", 1, "id",
       "twice"},
      {"order twice", "data_en", [&](Json& db) { level(1)(db)["order"] = 1; }, "levels", 1, "order",
       "same order"},
      {"levels out of map order", "data_en", [&](Json& db) { level(1)(db)["order"] = 0; }, "levels",
       1, "order", "not listed in map order"},
      {"VIP level first on the map", "data_en",
       [&](Json& db) {
         // A copy, not a reference, because the entry it comes from is erased two steps later.
         Json vip = level(2)(db);
         // Together with the move to the front, the orders read 0, 1, 2, so the list is still in
         // map order and only the VIP rule is broken.
         vip["order"] = 0;
         // Erased before the insertion, while the VIP level is still at index 2; afterwards it
         // would be at 3.
         db["levels"].erase(2);
         db["levels"].insert(db["levels"].begin(), vip);
       },
       "levels", 0, "order", "first level on the map is a VIP level"},
      {"VIP level without titles", "data_en", [&](Json& db) { level(2)(db).erase("title_lang"); },
       "levels", 2, "title_lang", "needs its titles"},
      {"VIP level without a Japanese title", "data_en",
       [&](Json& db) { level(2)(db)["title_lang"].erase("ja"); }, "levels", 2, "title_lang.ja",
       "missing"},
      {"empty title", "data_en",
       [&](Json& db) {
         // Ordinary levels need no titles, so a map with English alone brings no faults about
         // other languages, and only the empty text is reported.
         l0(db)["title_lang"] = {{"en", ""}};
       },
       "levels", 0, "title_lang.en", "not empty"},
      {"question of no level", "data_en",
       [&](Json& db) { db["questions_list"].push_back(q0(db)), q0(db)["topicId"] = 9; },
       "questions_list", 0, "levelNum", "no level has levelNum 1 and topicId 9"},
      {"level left empty", "data_en", [&](Json& db) { db["questions_list"].erase(1); }, "levels", 1,
       "", "no question"},
      {"question id twice in a level", "data_en",
       [&](Json& db) { db["questions_list"].push_back(q0(db)); }, "questions_list", 3, "id",
       "twice in one level"},
      {"missing answer", "data_en", [&](Json& db) { q0(db).erase("answerTxt"); }, "questions_list",
       0, "answerTxt", "missing"},
      {"empty category", "data_en", [&](Json& db) { q0(db)["category"] = ""; }, "questions_list", 0,
       "category", "not be empty"},
      {"lower-case answer", "data_en", [&](Json& db) { q0(db)["answerTxt"] = "DoG"; },
       "questions_list", 0, "answerTxt", "\"o\" (U+006F) is not an upper-case letter"},
      {"digit in an answer", "data_en", [&](Json& db) { q0(db)["answerTxt"] = "R2D"; },
       "questions_list", 0, "answerTxt", "\"2\""},
      {"small sharp s", "data_de", [&](Json& db) { q0(db)["answerTxt"] = "FUß"; }, "questions_list",
       0, "answerTxt", "U+00DF"},
      {"Hebrew letters in a Latin database", "data_en",
       [&](Json& db) { q0(db)["answerTxt"] = "כלב"; }, "questions_list", 0, "answerTxt",
       "are not upper-case letters of the Latin script"},
      {"Latin letters in a Hebrew database", "data_he",
       [&](Json& db) { q0(db)["answerTxt"] = "DOG"; }, "questions_list", 0, "answerTxt",
       "\"D\" (U+0044), \"O\" (U+004F), \"G\" (U+0047) are not letters of the Hebrew script"},
      {"Arabic vowel mark", "data_ar", [&](Json& db) { q0(db)["answerTxt"] = "قَط"; },
       "questions_list", 0, "answerTxt", "U+064E"},
      {"only separators", "data_en", [&](Json& db) { q0(db)["answerTxt"] = "- '"; },
       "questions_list", 0, "answerTxt", "no letters"},
      {"row-break mark", "data_en", [&](Json& db) { q0(db)["answerTxt"] = "DOG|CAT"; },
       "questions_list", 0, "answerTxt", "row break"},
      {"two spaces", "data_en", [&](Json& db) { q0(db)["answerTxt"] = "ICE  CREAM"; },
       "questions_list", 0, "answerTxt", "two in a row"},
      {"empty emoji", "data_en", [&](Json& db) { q0(db)["questionTxt"] = "🐶,,🐱"; },
       "questions_list", 0, "questionTxt", "empty emoji"},
      {"trailing comma", "data_en", [&](Json& db) { q0(db)["questionTxt"] = "🐶,"; },
       "questions_list", 0, "questionTxt", "empty emoji"},
      {"emoji without its variation selector", "data_en",
       [&](Json& db) { q0(db)["questionTxt"] = "🐶,❤"; }, "questions_list", 0, "questionTxt",
       "(2764) has no emoji picture"},
      {"space before an emoji", "data_en", [&](Json& db) { q0(db)["questionTxt"] = "🐶, 🐱"; },
       "questions_list", 0, "questionTxt", "(0020-1F431)"},
      {"words instead of emoji", "data_en", [&](Json& db) { q0(db)["questionTxt"] = "dog"; },
       "questions_list", 0, "questionTxt", "(0064-006F-0067)"},
      {"keyboard of another language", "data_en", [&](Json& db) { q0(db)["keyboard"] = "fr"; },
       "questions_list", 0, "keyboard", "not the database's language \"en\""},
      {"keyboard absent outside English", "data_fr", [&](Json& db) { q0(db).erase("keyboard"); },
       "questions_list", 0, "keyboard", "absent means \"en\""},
      {"keyboard of the wrong kind", "data_en", [&](Json& db) { q0(db)["keyboard"] = 1; },
       "questions_list", 0, "keyboard", "must be a text"},
      {"levels not an array", "data_en", [&](Json& db) { db["levels"] = Json::object(); }, "", -1,
       "levels", "must be an array, is a map"},
      {"questions missing", "data_en", [&](Json& db) { db.erase("questions_list"); }, "", -1,
       "questions_list", "missing"},
      {"question not a map", "data_en", [&](Json& db) { db["questions_list"].push_back(7); },
       "questions_list", 3, "", "must be a map, is a number"},
  };
  for (const FaultCase& c : cases) {
    // Built again for each case, so that no change carries over into the next.
    Json db = SmallDatabase(c.database.substr(5));
    // The stock answers are in Latin letters, and each would be a fault of its own in a Hebrew or
    // Arabic database. German and French ones can keep them.
    if (c.database == "data_he" || c.database == "data_ar") {
      // Give the other questions answers of the database's own script.
      const char* word = c.database == "data_he" ? "כלב" : "كلب";
      for (Json& q : db["questions_list"]) q["answerTxt"] = word;
    }
    // Must follow the replacement above, which would otherwise overwrite the answer that the case
    // puts in.
    c.change(db);
    ContentValidator validator(TestSprites());
    validator.ValidateDatabase(c.database, db);
    const auto& faults = validator.Faults();
    // ASSERT, because the next step reads the first fault. It leaves the whole test, so cases
    // after a failing one are not run.
    ASSERT_EQ(faults.size(), 1u) << c.name << "\n" << Describe(faults);
    const ContentFault& fault = faults[0];
    EXPECT_EQ(fault.document, c.database) << c.name;
    EXPECT_EQ(fault.list, c.list) << c.name;
    EXPECT_EQ(fault.index, c.index) << c.name;
    EXPECT_EQ(fault.field, c.field) << c.name;
    // The full fault is printed on failure, as the part searched for would not show what was
    // reported instead.
    EXPECT_NE(fault.message.find(c.message), std::string::npos)
        << c.name << ": " << fault.ToString();
  }
}

TEST(ContentValidatorTest, TwoLevelsWithOneKeyLeaveTheSecondEmpty) {
  Json db = SmallDatabase("en");
  // The second level takes the first one's pair of levelNum and topicId, and its question moves
  // along, so no question is left pointing at a level that is gone.
  db["levels"][1]["levelNum"] = 1;
  db["levels"][1]["topicId"] = 1;
  db["questions_list"][1]["levelNum"] = 1;
  db["questions_list"][1]["topicId"] = 1;
  // Both questions now count as the first level's, where two ids of 1 would be a third fault.
  db["questions_list"][1]["id"] = 2;
  ContentValidator validator(TestSprites());
  validator.ValidateDatabase("data_en", db);
  ASSERT_EQ(validator.Faults().size(), 2u) << Describe(validator.Faults());
  // The full text is compared here, which fixes the form: document, list with index, field after a
  // dot, then the message.
  EXPECT_EQ(validator.Faults()[0].ToString(),
            "data_en levels[1].levelNum: another level has the same levelNum and topicId; its "
            "questions would all go to the first");
  // Follows from the first fault: questions go to the first level with a matching pair, so the
  // second gets none.
  EXPECT_EQ(validator.Faults()[1].ToString(),
            "data_en levels[1]: no question belongs to this level");
}

TEST(ContentValidatorTest, LettersWithoutTheirOwnKeyAreCountedNotFaulted) {
  ContentValidator validator(TestSprites());
  Json fr = SmallDatabase("fr");
  // Gives one Ê. The next answer gives another and one À, which makes the counts 2 and 1; the
  // letters with a key of their own are left out.
  fr["questions_list"][0]["answerTxt"] = "FÊTE FORAINE";
  fr["questions_list"][1]["answerTxt"] = "ÉTÉ À LA FÊTE";  // É is on the French keyboard
  validator.ValidateDatabase("data_fr", fr);
  Json de = SmallDatabase("de");
  // The capital sharp s is accepted as an upper-case letter and merely counted, unlike the small
  // one, which is a fault.
  de["questions_list"][0]["answerTxt"] = "STRAẞE";
  validator.ValidateDatabase("data_de", de);
  Json ar = SmallDatabase("ar");
  // This word begins with an alef that carries a hamza. It is not counted, so the plain alefs set
  // in the next step are the only ones found.
  for (Json& q : ar["questions_list"]) q["answerTxt"] = "أسد";
  // Both alefs in this one word count, which shows that letters are counted by occurrence and not
  // by answer.
  ar["questions_list"][0]["answerTxt"] = "الاسد";  // plain alef, twice
  validator.ValidateDatabase("data_ar", ar);

  EXPECT_TRUE(validator.Faults().empty()) << Describe(validator.Faults());
  // One validator has seen three databases, and the counts must stay apart under each document's
  // name.
  const auto& uncovered = validator.UncoveredLetters();
  EXPECT_EQ(uncovered.at("data_fr"), (std::map<std::string, int>{{"Ê", 2}, {"À", 1}}));
  EXPECT_EQ(uncovered.at("data_de"), (std::map<std::string, int>{{"ẞ", 1}}));
  EXPECT_EQ(uncovered.at("data_ar"), (std::map<std::string, int>{{"ا", 2}}));
}

TEST(ContentValidatorTest, UnknownDatabaseAndDocumentOfTheWrongKind) {
  ContentValidator validator(TestSprites());
  // The contents are a well-formed English database, so the name is all there is to report.
  validator.ValidateDatabase("data_xx", SmallDatabase("en"));
  // Stops at the document: no further faults about absent lists may follow from an array.
  validator.ValidateDatabase("data_en", Json::array());
  ASSERT_EQ(validator.Faults().size(), 2u) << Describe(validator.Faults());
  EXPECT_EQ(validator.Faults()[0].ToString(), "data_xx: \"data_xx\" is not a content database");
  EXPECT_EQ(validator.Faults()[1].ToString(), "data_en: the document must be a map, is an array");
}

// The table of settings faults rests on this: its cases expect one fault each, which can hold only
// while the unchanged source has none.
TEST(ContentValidatorTest, TheGeneralSettingsSourceIsClean) {
  ContentValidator validator(TestSprites());
  validator.ValidateGeneral(RealGeneralSettings());
  EXPECT_TRUE(validator.Faults().empty()) << Describe(validator.Faults());
}

TEST(ContentValidatorTest, EachGeneralSettingsFaultNamesItsField) {
  struct GeneralCase {
    // Gets settings parsed afresh from the source for each case.
    std::function<void(Json&)> change;
    std::string where;  // ToString() up to the colon
    std::string message;
  };
  // Most cases break one field; a few break a relation. A spinHoursInterval of 600000 is a fine
  // number of hours, but times 3600 it is 2160000000, above the 2147483647 that a signed 32-bit
  // number can hold. A start of 23.5 is a valid hour and fails only against the end. A minimum
  // prize of 20 fails against the maximum, so the fault names prizeAmount as a whole. Entries of
  // dbInfo count from 0, and data_en at index 2 repeats the one at index 0.
  const std::vector<GeneralCase> cases = {
      {[](Json& g) { g.erase("hintCost"); }, "generalData hintCost", "missing"},
      {[](Json& g) { g["hintCost"] = "50"; }, "generalData hintCost", "must be a number"},
      {[](Json& g) { g["hintCost"] = 50.5; }, "generalData hintCost", "whole number"},
      {[](Json& g) { g["hintCost"] = -1; }, "generalData hintCost", "at least 0"},
      {[](Json& g) { g["prizeInterval"] = 0; }, "generalData prizeInterval", "at least 1"},
      {[](Json& g) { g["minToHeartsRefill"] = 0; }, "generalData minToHeartsRefill", "at least 1"},
      {[](Json& g) { g["spinHoursInterval"] = 600000; }, "generalData spinHoursInterval",
       "converted to seconds"},
      {[](Json& g) { g["leaderboardIsOn"] = 1; }, "generalData leaderboardIsOn",
       "must be a boolean"},
      {[](Json& g) { g["notificationTimeoutEnd"] = 25; }, "generalData notificationTimeoutEnd",
       "hour"},
      {[](Json& g) { g["notificationTimeoutStart"] = 23.5; },
       "generalData notificationTimeoutStart", "not be later"},
      {[](Json& g) { g["timerURL"] = ""; }, "generalData timerURL", "not be empty"},
      {[](Json& g) { g.erase("share_link"); }, "generalData share_link", "missing"},
      {[](Json& g) { g["dbInfo"] = Json::object(); }, "generalData dbInfo", "must be an array"},
      {[](Json& g) { g["dbInfo"][2]["code"] = "data_ru"; }, "generalData dbInfo[2].code",
       "not a content database"},
      {[](Json& g) { g["dbInfo"][2]["code"] = "data_en"; }, "generalData dbInfo[2].code",
       "listed twice"},
      {[](Json& g) { g["dbInfo"][1]["version"] = -1; }, "generalData dbInfo[1].version",
       "0 or more"},
      {[](Json& g) { g["dbInfo"][1].erase("version"); }, "generalData dbInfo[1].version",
       "missing"},
      {[](Json& g) { g["dbInfo"][0] = "data_en"; }, "generalData dbInfo[0]", "must be a map"},
      {[](Json& g) { g["prizeAmount"].erase("max"); }, "generalData prizeAmount.max", "missing"},
      {[](Json& g) { g["prizeAmount"]["min"] = 20; }, "generalData prizeAmount", "greater"},
      {[](Json& g) { g["prizeAmount"]["max"] = "11"; }, "generalData prizeAmount.max",
       "whole number"},
      {[](Json& g) { g["socialLinks"].erase("tiktok"); }, "generalData socialLinks.tiktok",
       "missing"},
      {[](Json& g) { g["socialLinks"]["youtube"] = false; }, "generalData socialLinks.youtube",
       "must be a text"},
  };
  for (const GeneralCase& c : cases) {
    Json general = RealGeneralSettings();
    c.change(general);
    ContentValidator validator(TestSprites());
    // CheckDatabaseSet is not called, so overwriting the code of a dbInfo entry brings no extra
    // fault about the database it used to name.
    validator.ValidateGeneral(general);
    const auto& faults = validator.Faults();
    // Guards the reads of the first fault that follow; a failure ends the test at this case.
    ASSERT_EQ(faults.size(), 1u) << c.where << "\n" << Describe(faults);
    const std::string text = faults[0].ToString();
    // Cuts at the first colon: "generalData hintCost: missing" leaves "generalData hintCost".
    EXPECT_EQ(text.substr(0, text.find(':')), c.where);
    EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << text;
  }
}

TEST(ContentValidatorTest, DatabaseSetNeedsAllNineOnlyWhenAsked) {
  // Returns the faults as texts after one full pass with a single database, data_en. The two
  // switches choose whether the whole set is required and whether the settings list English.
  auto run = [](bool requireAll, bool listEnglish) {
    ContentValidator validator(TestSprites());
    Json general = RealGeneralSettings();
    // Entry 0 of dbInfo is the English one.
    if (!listEnglish) general["dbInfo"].erase(0);
    validator.ValidateGeneral(general);
    validator.ValidateDatabase("data_en", SmallDatabase("en"));
    // Comes last because it compares what the two calls before it have seen: the databases listed
    // in the settings and those validated.
    validator.CheckDatabaseSet(requireAll);
    std::vector<std::string> texts;
    for (const auto& fault : validator.Faults()) texts.push_back(fault.ToString());
    return texts;
  };
  // The settings list databases that were not validated here, and without the requirement that is
  // no fault.
  EXPECT_TRUE(run(false, true).empty());
  // The other direction is checked even when the set may be incomplete: a database that exists
  // must be listed.
  EXPECT_EQ(
      run(false, false),
      (std::vector<std::string>{"data_en: generalData dbInfo has no entry for this database"}));
  const auto all = run(true, true);
  // Nine databases less the English one that was validated.
  ASSERT_EQ(all.size(), 8u);
  // First and last are enough to show that the missing ones are reported in a fixed order, from
  // French to Arabic.
  EXPECT_EQ(all.front(), "data_fr: missing");
  EXPECT_EQ(all.back(), "data_ar: missing");
}

}  // namespace
}  // namespace marbleth
