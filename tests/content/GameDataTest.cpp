#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/JsonScanner.h"
#include "content/GameData.h"
#include "content/RecordText.h"
#include "content/SaveJson.h"
#include "tests/content/SaveStoreFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

// If LoadSaveData throws, the half-filled record is freed with the pointer. Tests that look at
// what a failed load left behind therefore keep a GameData of their own and call LoadSaveData on
// it directly.
std::unique_ptr<GameData> Load(const std::string& text) {
  auto data = std::make_unique<GameData>();
  data->LoadSaveData(true, Json::parse(text));
  return data;
}

// Comparing this text for two records covers every key that Save writes, not just the fields a
// test names.
std::string FileText(GameData& data) {
  return SaveJson::ConvertToJsonString(*data.Save());
}

// One level with two questions: the first leaves the optional word and its colours unset, the
// second fills them, so both forms pass through the file. The same level is also put into the
// champion object, which sends the nested structure through there too.
LevelsDataBase SampleDataBase() {
  QuestionProgress open;
  // Quotes and a backslash need escaping in both layers, and the emoji take four bytes each in
  // UTF-8.
  open.questionText = "🎬🦁👑 \"the\" \\ king";
  open.category = "Film";
  open.answer = "LION KING";
  open.keyboardLang = "he";
  open.lifeNum = 2;
  open.id = 17;
  open.topicId = 4;
  open.timeNextLifeURL = 1700000000;
  QuestionProgress played = open;
  played.id = 18;
  // The zero in the middle is a cell of the word, not its end, and the last letter does not fit in
  // 16 bits. All three cells must come back.
  played.word = CharArray{U'L', U'\0', U'😀'};
  played.wordColorState =
      std::vector<ColorLetterState>{ColorLetterState{2}, ColorLetterState{0}, ColorLetterState{1}};
  LevelProgress level;
  level.title = "Films";
  level.titleLang = std::map<std::string, std::string>{{"en", "Films"}, {"he", "סרטים"}};
  level.levelNum = 1;
  level.levels = {open, played};
  LevelsDataBase db;
  db.dataBase = static_cast<int>(DataBase::data_he);
  db.version = 3;
  db.stars = 12;
  db.levelProgresses = {level};
  ChampionObject champion;
  champion.questionSolved = 2;
  champion.levelProgress = level;
  db.championObject = champion;
  return db;
}

TEST(GameDataTest, FileWithOnlyCoinsKeepsEveryOtherDefault) {
  const auto data = Load(R"({"coins":250})");
  GameData defaults;
  defaults.coins = 250;
  // The whole text is compared, so a default that loading disturbs shows up even if no line below
  // checks it.
  EXPECT_EQ(FileText(*data), FileText(defaults));

  const std::vector<RetentionNotificationObject>& reminders = data->retentionNotificationObjects;
  // Must stop the test on a mismatch, because the loop indexes the expected list by the size of
  // the loaded one.
  ASSERT_EQ(reminders.size(), 6u);
  // Each entry holds the name, the bonus coins and the repeat flag.
  const std::vector<std::tuple<std::string, int, bool>> expected = {
      {"Day0", 50, false},  {"Day1", 100, false}, {"Day2", 100, false},
      {"Day3", 150, false}, {"Day7", 100, true},  {"Day30", 200, true}};
  for (size_t i = 0; i < reminders.size(); ++i) {
    EXPECT_EQ(reminders[i].notificationName, std::get<0>(expected[i]));
    EXPECT_EQ(reminders[i].bonusCoins, std::get<1>(expected[i]));
    EXPECT_EQ(reminders[i].isRepeat, std::get<2>(expected[i]));
    EXPECT_FALSE(reminders[i].isNeedToTake);
    EXPECT_FALSE(reminders[i].isTookBonus);
    // This is the largest 64-bit signed number. A detour through a double would round it to
    // 9223372036854775808, which no longer fits, so it has to be handled as an integer.
    EXPECT_EQ(reminders[i].timeToTake, 9223372036854775807);
  }
  EXPECT_TRUE(data->levelsDataBase.empty());
  EXPECT_EQ(data->freeHintsAmount, 3);
  EXPECT_EQ(data->countryCode, "WW");
  EXPECT_EQ(data->userName, "default");
  EXPECT_EQ(data->levelCompleted, -1);
}

TEST(GameDataTest, KeysAreWrittenInFileOrder) {
  GameData data;
  std::vector<std::string> keys;
  const SaveMap map = *data.Save();
  for (const auto& entry : map.Entries()) keys.push_back(entry.first);
  const std::vector<std::string> expected = {"is_first_enter",
                                             "is_enter_leaderboard",
                                             "is_sound_on",
                                             "is_music_on",
                                             "is_vibration_on",
                                             "is_spin_available",
                                             "level_completed",
                                             "is_facebook_prize_collect",
                                             "is_instagram_prize_collect",
                                             "is_tiktok_prize_collect",
                                             "is_youtube_prize_collect",
                                             "is_rate_us",
                                             "first_interstitial",
                                             "first_rewarded",
                                             "is_finish_tutorial",
                                             "is_finger_tutorial",
                                             "is_change_language",
                                             "level_data_base",
                                             "heart_notification_objects",
                                             "retention_notification_objects",
                                             "current_data_base",
                                             "current_language",
                                             "coins",
                                             "spin_available_unix_time",
                                             "spin_available_local_time",
                                             "first_open_in_unix_time",
                                             "day_of_year",
                                             "year",
                                             "watch_video_amount",
                                             "watch_video_last_day",
                                             "free_hints_amount",
                                             "total_hints_used",
                                             "total_fails",
                                             "interstitial_counter",
                                             "rewarded_counter",
                                             "total_spins",
                                             "invite_friends",
                                             "total_coins_spend",
                                             "total_ltv",
                                             "total_ad_revenue",
                                             "total_purchases",
                                             "user_name",
                                             "country_code",
                                             "all_time_id",
                                             "week_id",
                                             "month_id",
                                             "game_version",
                                             "game_first_version",
                                             "high_contrast",
                                             "invite_paid_udids",
                                             "reward_coins_due"};
  EXPECT_EQ(keys, expected);
}

TEST(GameDataTest, ValuesConvertFromTextNumbersAndBooleansAlike) {
  // The words for booleans are given in different letter case on purpose: "FALSE" and "True" must
  // both be understood.
  const auto fromText = Load(
      R"({"coins":"250","is_sound_on":"FALSE","is_rate_us":"True","first_open_in_unix_time":"1700000000","total_ltv":"1.5"})");
  const auto fromValues = Load(
      R"({"coins":250,"is_sound_on":false,"is_rate_us":true,"first_open_in_unix_time":1700000000,"total_ltv":1.5})");
  for (const GameData* data : {fromText.get(), fromValues.get()}) {
    EXPECT_EQ(data->coins, 250);
    EXPECT_FALSE(data->isSoundOn);
    EXPECT_TRUE(data->isRateUs);
    EXPECT_EQ(data->firstOpenInUnixTime, 1700000000);
    // An exact comparison works because 1.5 has an exact binary form.
    EXPECT_EQ(data->totalLTV, 1.5f);
  }
}

TEST(GameDataTest, EveryFieldSurvivesSaveAndLoad) {
  GameData data;
  data.isFirstEnter = false;
  data.isFingerTutorial = true;
  data.levelsDataBase = {SampleDataBase()};
  data.heartNotificationObjects = {{17, 4, 1700003600, true}, {0, 0, 5, false}};
  data.retentionNotificationObjects[2].isTookBonus = true;
  data.retentionNotificationObjects[3].timeToTake = 1700000000;
  data.spinAvailableLocalTime = std::numeric_limits<int64_t>::min();
  data.coins = -3;
  data.currentDataBase = 8;
  data.totalAdRevenue = 0.0123f;
  data.userName = "בוב \"the\" 😀";
  data.gameFirstVersion = "1.2.3";
  data.rewardCoinsDue = 12;

  const std::string text = FileText(data);
  const auto back = Load(text);
  EXPECT_EQ(FileText(*back), text);
  EXPECT_EQ(back->levelsDataBase, data.levelsDataBase);
  EXPECT_EQ(back->heartNotificationObjects, data.heartNotificationObjects);
  EXPECT_EQ(back->retentionNotificationObjects, data.retentionNotificationObjects);
  EXPECT_EQ(back->retentionNotificationObjects[0].timeToTake, 9223372036854775807);
  EXPECT_EQ(back->spinAvailableLocalTime, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(back->userName, data.userName);
  EXPECT_EQ(back->totalAdRevenue, 0.0123f);
  EXPECT_EQ(back->rewardCoinsDue, 12);
  EXPECT_FALSE(back->levelsDataBase[0].levelProgresses[0].levels[0].word.has_value());
  // The list is escaped once more as a JSON string: a quote in a question
  // text appears as backslash, backslash, backslash, quote.
  EXPECT_NE(text.find(R"(\\\"the\\\")"), std::string::npos);
}

TEST(GameDataTest, BrokenNestedListStopsLoadingThere) {
  GameData data;
  // The outer text is valid JSON; only the string inside it breaks off in the middle of a key. So
  // the outer parse succeeds and the exception comes from reading the nested list.
  EXPECT_THROW(
      data.LoadSaveData(
          true, Json::parse(R"({"is_sound_on":false,"level_data_base":"[{\"levelPro","coins":5})")),
      std::invalid_argument);
  EXPECT_FALSE(data.isSoundOn);
  EXPECT_TRUE(data.levelsDataBase.empty());
  // The 5 stands after the broken list and is never read, so the default of 100 remains.
  EXPECT_EQ(data.coins, 100);
}

// The notification lists follow the rules of the database list: a value of
// another type, or a number the field cannot hold, is a broken list.
TEST(GameDataTest, NotificationValueOfAnotherTypeStopsLoadingThere) {
  // Inside these lists nothing is converted, unlike the top-level keys, where "250" and 250 load
  // alike. The numbers sit just outside what fits: 3000000000 is above the 32-bit limit of
  // 2147483647, and 9223372036854775808 is one more than the largest 64-bit value.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"heart_notification_objects", R"([{"id":1.5}])"},
      {"heart_notification_objects", R"([{"timeToSend":1e30}])"},
      {"heart_notification_objects", R"([{"topicId":3000000000}])"},
      {"heart_notification_objects", R"([{"isCurrentNotification":1}])"},
      {"heart_notification_objects", R"([7])"},
      {"retention_notification_objects", R"([{"bonusCoins":true}])"},
      {"retention_notification_objects", R"([{"timeToTake":9223372036854775808}])"},
      {"retention_notification_objects", R"([{"notificationName":5}])"},
  };
  for (const auto& [key, list] : cases) {
    SCOPED_TRACE(list);
    // The ordered object keeps the order of insertion, which puts one key before the bad list and
    // one after it.
    Json file = Json::object();
    file["is_sound_on"] = false;
    // Assigning a std::string stores the list as a JSON string, the form it has in a save file,
    // with no escaping by hand.
    file[key] = list;
    file["coins"] = 5;
    GameData data;
    EXPECT_THROW(data.LoadSaveData(true, file), std::invalid_argument);
    EXPECT_FALSE(data.isSoundOn);
    EXPECT_TRUE(data.heartNotificationObjects.empty());
    // The reminders must still be the full default list, with nothing taken from the broken one.
    EXPECT_EQ(data.retentionNotificationObjects, GameData::DefaultRetentionNotifications());
    EXPECT_EQ(data.coins, 100);
  }
}

// An enum number outside its enumeration is a bad value like one of another
// type, whichever of the two readers of the database list reads it.
TEST(GameDataTest, EnumValueOutOfRangeStopsLoadingThere) {
  // Both beginnings are left open; each list adds the number and the closing brackets. The first
  // entry becomes [{"levelProgresses":[{"levelNum":1,"levelState":3}]}].
  const std::string level = R"({"levelNum":1,"levelState":)";
  // The colour list starts with a valid 0, so the bad number is met only after one has been
  // accepted.
  const std::string question = R"({"levelNum":1,"levels":[{"id":1,"wordColorState":[0,)";
  const std::vector<std::string> lists = {
      "[{\"levelProgresses\":[" + level + "3}]}]",
      "[{\"levelProgresses\":[" + level + "-1}]}]",
      "[{\"levelProgresses\":[" + question + "4]}]}]}]",
      "[{\"levelProgresses\":[" + question + "-1]}]}]}]",
      // The same with a key the fast reader does not know, so the tree reads it.
      "[{\"extra\":1,\"levelProgresses\":[" + level + "3}]}]",
      "[{\"extra\":1,\"levelProgresses\":[" + question + "4]}]}]}]",
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    Json file = Json::object();
    file["is_sound_on"] = false;
    file["level_data_base"] = list;
    file["coins"] = 5;
    GameData data;
    EXPECT_THROW(data.LoadSaveData(true, file), std::invalid_argument);
    EXPECT_FALSE(data.isSoundOn);
    // The valid levelNum ahead of the bad number is not kept either: the database list is taken
    // whole or not at all.
    EXPECT_TRUE(data.levelsDataBase.empty());
    EXPECT_EQ(data.coins, 100);
  }
  // The largest accepted values, 2 for a level state and 3 for a letter colour, guard against a
  // bound set one too low.
  const auto inRange = Load(
      R"({"level_data_base":"[{\"levelProgresses\":[{\"levelState\":2,\"levels\":[{\"wordColorState\":[3]}]}]}]"})");
  EXPECT_EQ(inRange->levelsDataBase[0].levelProgresses[0].levelState, LevelState::locked);
}

TEST(GameDataTest, DeeplyNestedListIsABadValue) {
  Json file = Json::object();
  // Ten thousand levels could exhaust the stack of a recursive reader. The load has to refuse them
  // with the same exception as any other bad value.
  file["heart_notification_objects"] = std::string(10000, '[') + std::string(10000, ']');
  file["coins"] = 5;
  GameData data;
  EXPECT_THROW(data.LoadSaveData(true, file), std::invalid_argument);
  EXPECT_EQ(data.coins, 100);
}

TEST(GameDataTest, MissingListsKeepTheirDefaults) {
  const auto data = Load(R"({"is_first_enter":false})");
  EXPECT_TRUE(data->levelsDataBase.empty());
  EXPECT_TRUE(data->heartNotificationObjects.empty());
  // Here the default is not empty, so a missing key must leave the list alone rather than clear
  // it.
  EXPECT_EQ(data->retentionNotificationObjects, GameData::DefaultRetentionNotifications());
}

// Needs its own name, since GoogleTest does not allow TEST and TEST_F to share one suite.
class GameDataFileTest : public SaveStoreFixture {};

TEST_F(GameDataFileTest, WrittenFileReadsCorrectlyWithAnIndependentParser) {
  // Without an interpreter the test is skipped, not failed.
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 missing";
  Launch();
  GameData& data = GameData::Instance();
  data.coins = 777;
  data.levelsDataBase = {SampleDataBase()};
  manager->SaveData();

  // Decodes the lists a second time with json.loads, just as they were encoded twice, and prints
  // eight values joined by bars. Python integers have no size limit, so the largest time prints
  // exactly.
  const std::string script =
      "import json,sys\n"
      "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
      "db=json.loads(d['level_data_base'])[0]\n"
      "q=db['levelProgresses'][0]['levels']\n"
      "r=json.loads(d['retention_notification_objects'])\n"
      "print(d['coins'],db['dataBase'],db['version'],q[0]['word'] is None,q[1]['word'],"
      "q[0]['questionText']==sys.argv[2],r[5]['timeToTake'],d['total_ltv'],sep='|')\n";
  const std::string scriptPath = files.Root() + "/check.py";
  Write(scriptPath, script);
  // Inside single quotes the shell leaves the double quotes and the backslash of the question text
  // alone. An apostrophe would end the quoting, so the sample text must not contain one.
  const std::string command =
      "python3 '" + scriptPath + "' '" + SaveManager::MainFilePath("game_data") + "' '" +
      data.levelsDataBase[0].levelProgresses[0].levels[0].questionText + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) GTEST_SKIP() << "cannot start processes here";
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // The exit status is nonzero when the script raises an error, for instance because json.load
  // refuses the file.
  ASSERT_EQ(pclose(pipe), 0) << output;
  // The zero cell appears as \x00 because Python prints list items in their quoted form. The final
  // 0 shows that a zero total_ltv is written without a fraction; 0.0 in the file would print as
  // 0.0.
  EXPECT_EQ(output, "777|8|3|True|['L', '\\x00', '😀']|True|9223372036854775807|0\n");
}

}  // namespace
}  // namespace marbleth

namespace marbleth {
namespace {

// Damaged copies of a real save file: cut, bytes changed, brackets and
// quotes put in, in the outer file and in the nested database list. Every
// one either loads or throws a std::exception; none may crash the loader
// (the sanitizers of the test build see to the rest).
TEST(GameDataTest, DamagedFilesNeverCrashTheLoader) {
  GameData source;
  source.levelsDataBase = {SampleDataBase()};
  const std::string file = FileText(source);
  const std::string nested = RecordText::Write(source.levelsDataBase);
  // A fixed seed repeats the same damage in every run of the same build, so a failure can be
  // reproduced.
  std::mt19937 random(20261224);
  const std::string inserts[] = {"[", "{", "]", "}", "\"", "\\", ",", ":", "1e999", "null", "-"};
  // Takes the text by value, so each round damages a fresh copy and the originals stay whole.
  auto damage = [&](std::string text) {
    const int edits = 1 + static_cast<int>(random() % 4);
    // A cut at position 0 empties the text. The loop must end there, because the next position
    // would be a remainder by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 4) {
        case 0:
          text.resize(at);
          break;
        case 1:
          // Any byte can result, including zero, control characters and bytes that are not valid
          // UTF-8.
          text[at] = static_cast<char>(random() % 256);
          break;
        case 2:
          text.insert(at, inserts[random() % std::size(inserts)]);
          break;
        default:
          // A run of up to 3000 opening brackets aims at the nesting limit.
          text.insert(at, std::string(1 + random() % 3000, random() % 2 ? '[' : '{'));
          break;
      }
    }
    return text;
  };
  int loaded = 0;
  for (int i = 0; i < 1500; ++i) {
    // Odd rounds damage the nested list before it is quoted, so the inserted quotes and brackets
    // reach the nested reader instead of breaking the outer text.
    const bool inner = i % 2 == 1;
    const std::string text =
        inner ? "{\"level_data_base\":" + SaveJson::QuoteText(damage(nested)) + "}" : damage(file);
    try {
      const Json parsed = JsonScanner::Parse(text);
      GameData data;
      data.LoadSaveData(true, parsed);
      ++loaded;
    } catch (const std::exception&) {
    }
  }
  // Without this the test would also pass if every text were refused at the first step.
  EXPECT_GT(loaded, 0);
}

// The high-contrast switch came after the first saves: a file without it
// loads with it off, and it survives a round trip through the file.
TEST(GameDataTest, HighContrastIsOffInOlderSavesAndSurvivesARoundTrip) {
  const auto old = Load(R"({"coins":250,"is_sound_on":false})");
  EXPECT_FALSE(old->highContrast);
  EXPECT_EQ(old->coins, 250);

  GameData data;
  data.highContrast = true;
  const std::string text = FileText(data);
  EXPECT_NE(text.find("\"high_contrast\""), std::string::npos) << text;
  const auto back = Load(text);
  EXPECT_TRUE(back->highContrast);
  EXPECT_EQ(FileText(*back), text);

  EXPECT_TRUE(Load(R"({"high_contrast":"TRUE"})")->highContrast);
  GameData bad;
  // A text that is neither true nor false is refused, not read as off.
  EXPECT_THROW(bad.LoadSaveData(true, Json::parse(R"({"coins":7,"high_contrast":"maybe"})")),
               std::invalid_argument);
  EXPECT_EQ(bad.coins, 7) << "keys before a bad value keep what they read";
  EXPECT_FALSE(bad.highContrast);
}

}  // namespace
}  // namespace marbleth
