/*
 * Checks how the general settings get from a cloud document into the settings record and from
 * there through the save file and back. GeneralSettings supplies a complete document, which a test
 * may spoil before ApplyGeneralSettings reads it; RoundTrip then saves and loads the result as
 * text. Units are the main trap: the cloud gives hours and minutes, while the record and its file
 * hold seconds, so the conversion belongs to applying a document and not to loading a file. The
 * last test goes through the save manager and real launches instead of RoundTrip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/FireStoreData.h"
#include "content/SaveJson.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/SaveStoreFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

// The complete document of the content tests with the leaderboard off and
// Hebrew as the second database.
nlohmann::json GeneralSettings() {
  // Version 7 for the settings themselves and 12 for data_en.
  nlohmann::json doc = content_fixture::General(7, 12);
  doc["leaderboardIsOn"] = false;
  doc["dbInfo"][1] = {{"code", "data_he"}, {"version", 3}};
  return doc;
}

// Goes through JSON text instead of handing the tree over directly, so the values are read back in
// the form a file would give them. The fresh record ensures that nothing but the text carries them
// over.
std::unique_ptr<FireStoreData> RoundTrip(FireStoreData& data) {
  auto back = std::make_unique<FireStoreData>();
  back->LoadSaveData(true, Json::parse(SaveJson::ConvertToJsonString(*data.Save())));
  return back;
}

TEST(FireStoreDataTest, DefaultsOfAFirstStart) {
  FireStoreData data;
  // The defaults are already in seconds: 14400 is 4 hours, 180 is 3 minutes, and 3599 is one
  // second short of an hour.
  EXPECT_EQ(data.spinHoursInterval, 14400);
  EXPECT_EQ(data.minToHeartsRefill, 3599);
  EXPECT_EQ(data.notificationForgotSpinTimer, 180);
  EXPECT_EQ(data.prizeAmount, (std::map<std::string, int>{{"max", 11}, {"min", 8}}));
  EXPECT_EQ(data.socialLinks.size(), 4u);
  EXPECT_EQ(data.timerURL, "/get_time");
  EXPECT_EQ(data.notificationTimeoutEnd, 23.0f);
  EXPECT_TRUE(data.dbInfo.empty());
}

TEST(FireStoreDataTest, GeneralSettingsAreConvertedOnceAndNotAgainAfterSaveAndLoad) {
  FireStoreData data;
  data.ApplyGeneralSettings(GeneralSettings());
  // The document says 4, 60 and 3, which become 4 * 3600, 60 * 60 - 1 and 3 * 60.
  EXPECT_EQ(data.spinHoursInterval, 14400);
  EXPECT_EQ(data.minToHeartsRefill, 3599);
  EXPECT_EQ(data.notificationForgotSpinTimer, 180);
  EXPECT_EQ(data.generalDBVersion, 7);
  EXPECT_FALSE(data.championsQuizIsOn);
  EXPECT_EQ(data.hintCost, 40);
  EXPECT_EQ(data.notificationTimeoutEnd, 22.5f);
  EXPECT_EQ(data.ipLink, "/geo");
  EXPECT_EQ(data.prizeAmount, (std::map<std::string, int>{{"min", 8}, {"max", 11}}));
  ASSERT_EQ(data.dbInfo.size(), 2u);
  EXPECT_EQ(data.dbInfo[1].at("code"), "data_he");
  EXPECT_EQ(data.dbInfo[1].at("version"), 3);

  const auto back = RoundTrip(data);
  EXPECT_EQ(back->spinHoursInterval, 14400);
  // A second conversion on loading would give 3599 * 60 - 1 = 215939.
  EXPECT_EQ(back->minToHeartsRefill, 3599);
  EXPECT_EQ(back->notificationForgotSpinTimer, 180);
  EXPECT_EQ(SaveJson::ConvertToJsonString(*back->Save()),
            SaveJson::ConvertToJsonString(*data.Save()));
}

// Settings are taken one after another and are not rolled back: those before the bad one stay, the
// bad one keeps its default. The version stays at 0, so a document taken in part never counts as
// the one held.
TEST(FireStoreDataTest, BadSettingKeepsEarlierFieldsAndTheOldVersion) {
  FireStoreData data;
  nlohmann::json doc = GeneralSettings();
  doc["hintCost"] = "forty";
  EXPECT_THROW(data.ApplyGeneralSettings(doc), std::invalid_argument);
  EXPECT_EQ(data.spinHoursInterval, 14400);
  EXPECT_EQ(data.ratingDialogQuestions, 5);
  EXPECT_EQ(data.hintCost, 50);
  EXPECT_EQ(data.generalDBVersion, 0);

  doc = GeneralSettings();
  doc.erase("imageBaseUrl");
  EXPECT_THROW(data.ApplyGeneralSettings(doc), std::invalid_argument);
  // A missing setting ends the run like a bad one does, after share_link has been taken.
  EXPECT_EQ(data.share_link, "/s");
  EXPECT_EQ(data.generalDBVersion, 0);
}

TEST(FireStoreDataTest, NumberBeyondTheFieldIsABadSetting) {
  // The range is checked on the converted value as well: 1000000 hours fit an int, but the
  // 3600000000 seconds they make do not, and -40000000 minutes fall below the range in the same
  // way. A boolean is refused rather than read as 1.
  const std::vector<std::pair<const char*, nlohmann::json>> bad = {
      {"hintCost", 1e30},
      {"hintCost", 3000000000},
      {"hintCost", -3000000000},
      {"spinHoursInterval", 1000000},  // beyond 32 bits once in seconds
      {"minToHeartsRefill", -40000000},
      {"notificationTimeoutEnd", 1e300},
      {"prizeAmount", {{"min", 8}, {"max", 1e12}}},
      {"prizeAmount", {{"min", true}, {"max", 11}}},
  };
  for (const auto& [name, value] : bad) {
    SCOPED_TRACE(std::string(name) + " " + value.dump());
    FireStoreData data;
    nlohmann::json doc = GeneralSettings();
    doc[name] = value;
    EXPECT_THROW(data.ApplyGeneralSettings(doc), std::invalid_argument);
    EXPECT_EQ(data.generalDBVersion, 0);
  }

  // A fraction within range is taken by numeric conversion.
  FireStoreData data;
  nlohmann::json doc = GeneralSettings();
  // The fraction is cut, not rounded, so 40.7 gives 40.
  doc["hintCost"] = 40.7;
  doc["prizeAmount"] = {{"min", 8.5}, {"max", 11}};
  data.ApplyGeneralSettings(doc);
  EXPECT_EQ(data.hintCost, 40);
  EXPECT_EQ(data.prizeAmount.at("min"), 8);
  EXPECT_EQ(data.generalDBVersion, 7);
}

TEST(FireStoreDataTest, MapsAreStoredAsJsonTextAndReadBack) {
  FireStoreData data;
  data.ApplyGeneralSettings(GeneralSettings());
  const Json file = Json::parse(SaveJson::ConvertToJsonString(*data.Save()));
  ASSERT_TRUE(file["db_info"].is_string());
  // The field is a string that itself holds JSON, hence the second parse. The comparison of
  // ordered objects heeds key order, so the expected text lists its keys sorted, as std::map
  // writes them.
  EXPECT_EQ(Json::parse(file["db_info"].get<std::string>()),
            Json::parse(R"([{"code":"data_en","version":12},{"code":"data_he","version":3}])"));
  EXPECT_EQ(Json::parse(file["prize_amount"].get<std::string>()),
            Json::parse(R"({"max":11,"min":8})"));

  const auto back = RoundTrip(data);
  EXPECT_EQ(back->dbInfo, data.dbInfo);
  EXPECT_EQ(back->socialLinks, data.socialLinks);
  EXPECT_EQ(back->prizeAmount, data.prizeAmount);
}

TEST(FireStoreDataTest, FileWithoutDbInfoGivesAnEmptyList) {
  FireStoreData data;
  // One number is given as text and the other as a number; both forms load.
  data.LoadSaveData(true, Json::parse(R"({"hint_cost":"60","general_DB_version":4})"));
  EXPECT_TRUE(data.dbInfo.empty());
  EXPECT_EQ(data.hintCost, 60);
  EXPECT_EQ(data.generalDBVersion, 4);
}

class FireStoreDataFileTest : public SaveStoreFixture {};

TEST_F(FireStoreDataFileTest, AppliedSettingsSurviveARestart) {
  Launch();
  FireStoreData::Instance().ApplyGeneralSettings(GeneralSettings());
  // The pause is the save trigger between the change and the next start; the test does not call
  // SaveData itself.
  manager->OnApplicationPause(true);

  Launch();
  const FireStoreData& data = FireStoreData::Instance();
  EXPECT_EQ(data.minToHeartsRefill, 3599);
  EXPECT_EQ(data.generalDBVersion, 7);
  EXPECT_EQ(data.dbInfo.size(), 2u);
}

}  // namespace
}  // namespace marbleth
