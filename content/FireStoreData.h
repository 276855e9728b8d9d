#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/SaveMap.h"
#include "content/SaveableManager.h"

namespace marbleth {

// The remote settings: tuning values and service addresses, cached in
// "firestore_data.json" so that a start without network still has the last
// applied values. Times are in seconds. The game reaches the one instance
// through FireStoreData::Instance().
class FireStoreData : public SaveableManager<FireStoreData> {
 public:
  bool championsQuizIsOn = true;
  bool leaderboardIsOn = true;
  // One map per content database: "code" (e.g. "data_en") and "version".
  std::vector<std::map<std::string, nlohmann::json>> dbInfo;
  // Coin range of a present, both ends included.
  std::map<std::string, int> prizeAmount = {{"max", 11}, {"min", 8}};
  // Keys "facebook", "instagram", "tiktok", "youtube".
  std::map<std::string, std::string> socialLinks = {{"facebook", "/social/facebook"},
                                                    {"instagram", "/social/instagram"},
                                                    {"tiktok", "/social/tiktok"},
                                                    {"youtube", "/social/youtube"}};
  int ratingDialogCycle = 15;
  int ratingDialogQuestions = 3;
  int spinHoursInterval = 14400;
  // One second less than the whole minutes of the settings document.
  int minToHeartsRefill = 3599;
  int hintCost = 50;
  int levelCompleteReward = 15;
  int adsCoolDownNew = 120;
  int adsCoolDownAfterRewarded = 60;
  int adsStartQuestion = 4;
  int multiplePrize = 5;
  int prizeInterval = 6;
  int showBannerStart = 1;
  int minimumRateUsStars = 4;
  int minimumRateUsStarsIOS = 1;
  int generalDBVersion = 0;
  int notificationForgotSpinTimer = 180;
  int championsQuizQuestionsAmount = 50;
  int championsQuizExtraQuestionsAmount = 10;
  int championsQuizExtraQuestionsPrice = 100;
  // Hours of the day.
  float notificationTimeoutEnd = 23;
  float notificationTimeoutStart = 8;
  // Addresses on the game's own service host unless the settings document
  // says otherwise. The country lookup goes through our own service, which
  // holds the lookup service's access key.
  std::string ipLink = "/country";
  std::string androidDeveloperPage = "/store/android";
  std::string iosDeveloperPage = "/store/ios";
  std::string timerURL = "/get_time";
  std::string share_link = "/get";
  std::string imageBaseUrl = "/images/";

  // Takes over every setting of a general-settings document, converting
  // hours to seconds (spinHoursInterval × 3600) and minutes to seconds
  // (minToHeartsRefill × 60 − 1, notificationForgotSpinTimer × 60), and sets
  // generalDBVersion last. A missing field or one of the wrong kind throws
  // std::invalid_argument; the settings taken over before it stay changed
  // and generalDBVersion keeps its old value.
  void ApplyGeneralSettings(const nlohmann::json& doc);

  std::string SaveId() const override { return "firestore_data"; }
  // The three maps are stored as JSON strings holding the serialised map.
  std::optional<SaveMap> Save() override;
  // Values are taken as stored; the document conversions are not applied.
  void LoadSaveData(bool exists, const nlohmann::ordered_json& data) override;
};

}  // namespace marbleth
