#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "content/FireStoreData.h"
#include "content/FireStoreInit.h"
#include "content/GameData.h"
#include "content/LoaderController.h"
#include "content/SceneController.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {

// Small cloud documents for the content tests.
namespace content_fixture {

// A complete general-settings document; dbInfo lists data_en at `enVersion`
// and data_de at `deVersion`.
inline nlohmann::json General(int generalVersion, int enVersion, int deVersion = 1,
                              int hintCost = 40) {
  nlohmann::json doc = nlohmann::json::parse(R"({
    "championQuizIsOn": false, "leaderboardIsOn": true,
    "prizeAmount": {"min": 8, "max": 11},
    "socialLinks": {"facebook": "f", "instagram": "i", "tiktok": "t", "youtube": "y"},
    "ratingDialogCycle": 20, "ratingDialogQuestions": 5, "spinHoursInterval": 4,
    "minToHeartsRefill": 60, "levelCompleteReward": 25, "adsCoolDownNew": 90,
    "adsCoolDownAfterRewarded": 30, "adsStartQuestion": 2, "multiplePrize": 3,
    "prizeInterval": 8, "showBannerStart": 2, "minimumRateUsStars": 5,
    "minimumRateUsStarsIOS": 2, "notificationForgotSpinTimer": 3,
    "championsQuizQuestionsAmount": 40, "championsQuizExtraQuestionsAmount": 5,
    "championsQuizExtraQuestionsPrice": 80, "notificationTimeoutEnd": 22.5,
    "notificationTimeoutStart": 9, "ipLink": "/geo", "androidDeveloperPage": "/a",
    "iosDeveloperPage": "/i", "timerURL": "/time", "share_link": "/s", "imageBaseUrl": "/img"
  })");
  doc["generalDBVersion"] = generalVersion;
  doc["hintCost"] = hintCost;
  doc["dbInfo"] = nlohmann::json::array({{{"code", "data_en"}, {"version", enVersion}},
                                         {{"code", "data_de"}, {"version", deVersion}}});
  return doc;
}

inline nlohmann::json Level(int id, int levelNum, int order, bool vip = false) {
  return {{"id", id},
          {"image", "img" + std::to_string(id)},
          {"isVIP", vip},
          {"isSpecialLevel", false},
          {"levelNum", levelNum},
          {"order", order},
          {"topicId", 1}};
}

inline nlohmann::json Question(int levelNum, int id, const std::string& answer) {
  return {{"levelNum", levelNum},
          {"topicId", 1},
          {"id", id},
          {"questionTxt", "q" + std::to_string(id)},
          {"answerTxt", answer},
          {"category", "Film"}};
}

// Two levels of two questions each, the second listed first by order.
inline nlohmann::json Database(const std::string& answerPrefix = "ANSWER") {
  return {{"levels", {Level(10, 1, 2), Level(20, 2, 1)}},
          {"questions_list",
           {Question(1, 1, answerPrefix + "A"), Question(1, 2, answerPrefix + "B"),
            Question(2, 1, answerPrefix + "C"), Question(2, 2, answerPrefix + "D")}}};
}

// The resource "db" holding the general settings and data_en, data_de.
inline std::string BuiltIn(int generalVersion, int enVersion, int hintCost = 33) {
  nlohmann::json general;
  general["generalData"] = General(generalVersion, enVersion, 1, hintCost);
  general["data_en"] = Database("BUILTIN");
  general["data_de"] = Database("EINGEBAUT");
  return nlohmann::json{{"General", general}}.dump();
}

}  // namespace content_fixture

// A test driver with the records, the content reader and the loader's run
// state reset, so that each test starts as a fresh app (analytics
// collection off until the start-up switches it on).
class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    ResetRun();
    platform().analytics.SetCollectionEnabled(false);
  }
  ~ContentTest() override { ResetRun(); }

  static void ResetRun() {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    FireStoreInit::ResetForTests();
    LoaderController::ResetForTests();
  }

  HeadlessPlatform& platform() { return driver.platform(); }

  void PutCloud(const nlohmann::json& general, const nlohmann::json& en) {
    platform().documents.Put("General", "generalData", general.dump());
    platform().documents.Put("General", "data_en", en.dump());
    platform().documents.Put("General", "data_de", content_fixture::Database("DE").dump());
  }

  TestDriver driver;
};

}  // namespace marbleth
