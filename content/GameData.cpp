#include "content/GameData.h"

#include <stdexcept>

#include "content/RecordText.h"
#include "content/SaveJson.h"
#include "content/SaveReader.h"
#include "core/RecordJson.h"

namespace marbleth {

namespace {

using Json = nlohmann::ordered_json;

// The keys must match those in FromJson for the same type. ordered_json keeps them in the order
// written here, which is the order they have in the file.
Json ToJson(const HeartNotificationObject& h) {
  return Json{{"id", h.id},
              {"topicId", h.topicId},
              {"timeToSend", h.timeToSend},
              {"isCurrentNotification", h.isCurrentNotification}};
}

// bonusCoins and isRepeat are stored per entry too, so a loaded reminder carries the values it was
// saved with, even if the defaults below change.
Json ToJson(const RetentionNotificationObject& r) {
  return Json{{"notificationName", r.notificationName},
              {"bonusCoins", r.bonusCoins},
              {"isRepeat", r.isRepeat},
              {"isNeedToTake", r.isNeedToTake},
              {"isTookBonus", r.isTookBonus},
              {"timeToTake", r.timeToTake}};
}

// ToJson is picked by overload, so another list type needs just its own ToJson and FromJson pair.
template <typename T>
Json ListToJson(const std::vector<T>& list) {
  // Starts as an explicit array: a default Json is null, so an empty list would be written as
  // null, which ListFromJson refuses.
  Json array = Json::array();
  for (const T& item : list) array.push_back(ToJson(item));
  return array;
}

// The field readers of the database list: a missing key keeps the field's
// default, a value of another type throws.
void FromJson(const Json& j, HeartNotificationObject& h) {
  ReadInt(j, "id", h.id);
  ReadInt(j, "topicId", h.topicId);
  ReadInt64(j, "timeToSend", h.timeToSend);
  ReadBool(j, "isCurrentNotification", h.isCurrentNotification);
}

// Each value is written into its field as soon as it is read, so a throw part-way leaves the entry
// half filled; ListFromJson then drops it together with the list.
void FromJson(const Json& j, RetentionNotificationObject& r) {
  ReadString(j, "notificationName", r.notificationName);
  ReadInt(j, "bonusCoins", r.bonusCoins);
  ReadBool(j, "isRepeat", r.isRepeat);
  ReadBool(j, "isNeedToTake", r.isNeedToTake);
  ReadBool(j, "isTookBonus", r.isTookBonus);
  ReadInt64(j, "timeToTake", r.timeToTake);
}

// Builds the whole list aside and returns it at the end. When one entry throws, the caller's
// assignment never happens and the record keeps the list it had.
template <typename T>
std::vector<T> ListFromJson(const Json& j) {
  std::vector<T> list;
  // get_ref throws when the value is not an array, so an object or null is refused rather than
  // read as an empty list.
  for (const Json& item : j.get_ref<const Json::array_t&>()) {
    // A fresh value for each entry, so a missing key gives the type's default and not the value of
    // the entry before.
    T value;
    FromJson(item, value);
    list.push_back(std::move(value));
  }
  return list;
}

}  // namespace

// Also the initial value of the field in GameData. A loaded list replaces these six as a whole and
// is not merged with them, so a changed bonus here does not reach a player whose save already
// holds the list.
std::vector<RetentionNotificationObject> GameData::DefaultRetentionNotifications() {
  // Sets what differs between the reminders; the remaining fields keep the struct's defaults.
  auto reminder = [](const char* name, int bonusCoins, bool isRepeat) {
    RetentionNotificationObject r;
    r.notificationName = name;
    r.bonusCoins = bonusCoins;
    r.isRepeat = isRepeat;
    return r;
  };
  // Day0 to Day3 are given once; Day7 and Day30 have isRepeat set.
  return {reminder("Day0", 50, false),  reminder("Day1", 100, false), reminder("Day2", 100, false),
          reminder("Day3", 150, false), reminder("Day7", 100, true),  reminder("Day30", 200, true)};
}

std::optional<SaveMap> GameData::Save() {
  SaveMap map;
  map.Set("is_first_enter", isFirstEnter);
  map.Set("is_enter_leaderboard", isEnterLeaderBoard);
  map.Set("is_sound_on", isSoundOn);
  map.Set("is_music_on", isMusicOn);
  map.Set("is_vibration_on", isVibrationOn);
  map.Set("is_spin_available", isSpinAvailable);
  map.Set("level_completed", levelCompleted);
  map.Set("is_facebook_prize_collect", isFacebookPrizeCollect);
  map.Set("is_instagram_prize_collect", isInstagramPrizeCollect);
  map.Set("is_tiktok_prize_collect", isTikTokPrizeCollect);
  map.Set("is_youtube_prize_collect", isYoutubePrizeCollect);
  map.Set("is_rate_us", isRateUs);
  map.Set("first_interstitial", firstInterstitial);
  map.Set("first_rewarded", firstRewarded);
  map.Set("is_finish_tutorial", isFinishTutorial);
  map.Set("is_finger_tutorial", isFingerTutorial);
  map.Set("is_change_language", isChangeLanguage);
  // Written directly: a full record runs to megabytes.
  map.Set("level_data_base", SaveValue::FromJson(RecordText::Write(levelsDataBase)));
  map.Set("heart_notification_objects",
          SaveJson::NestedValue(ListToJson(heartNotificationObjects)));
  map.Set("retention_notification_objects",
          SaveJson::NestedValue(ListToJson(retentionNotificationObjects)));
  map.Set("current_data_base", currentDataBase);
  map.Set("current_language", currentLanguage);
  map.Set("coins", coins);
  map.Set("spin_available_unix_time", spinAvailableUnixTime);
  map.Set("spin_available_local_time", spinAvailableLocalTime);
  map.Set("first_open_in_unix_time", firstOpenInUnixTime);
  map.Set("day_of_year", dayOfYear);
  map.Set("year", year);
  map.Set("watch_video_amount", watchVideoAmount);
  map.Set("watch_video_last_day", watchVideoLastConnectDay);
  map.Set("free_hints_amount", freeHintsAmount);
  map.Set("total_hints_used", totalHintUsed);
  map.Set("total_fails", totalFails);
  map.Set("interstitial_counter", interstitialCounter);
  map.Set("rewarded_counter", rewardedCounter);
  map.Set("total_spins", totalSpins);
  map.Set("invite_friends", invitedFriends);
  map.Set("total_coins_spend", totalCoinsSpend);
  map.Set("total_ltv", totalLTV);
  map.Set("total_ad_revenue", totalAdRevenue);
  map.Set("total_purchases", totalPurchases);
  map.Set("user_name", userName);
  map.Set("country_code", countryCode);
  map.Set("all_time_id", allTimeId);
  map.Set("week_id", weekId);
  map.Set("month_id", monthId);
  map.Set("game_version", gameVersion);
  map.Set("game_first_version", gameFirstVersion);
  map.Set("high_contrast", highContrast);
  map.Set("invite_paid_udids", SaveJson::NestedValue(Json(invitePaidUdids)));
  map.Set("reward_coins_due", rewardCoinsDue);
  return map;
}

void GameData::LoadSaveData(bool exists, const nlohmann::ordered_json& data) {
  if (!exists) return;
  const SaveReader in(data);
  in.Read("is_first_enter", isFirstEnter);
  in.Read("is_enter_leaderboard", isEnterLeaderBoard);
  in.Read("is_sound_on", isSoundOn);
  in.Read("is_music_on", isMusicOn);
  in.Read("is_vibration_on", isVibrationOn);
  in.Read("is_spin_available", isSpinAvailable);
  in.Read("level_completed", levelCompleted);
  in.Read("is_facebook_prize_collect", isFacebookPrizeCollect);
  in.Read("is_instagram_prize_collect", isInstagramPrizeCollect);
  in.Read("is_tiktok_prize_collect", isTikTokPrizeCollect);
  in.Read("is_youtube_prize_collect", isYoutubePrizeCollect);
  in.Read("is_rate_us", isRateUs);
  in.Read("first_interstitial", firstInterstitial);
  in.Read("first_rewarded", firstRewarded);
  in.Read("is_finish_tutorial", isFinishTutorial);
  in.Read("is_finger_tutorial", isFingerTutorial);
  in.Read("is_change_language", isChangeLanguage);
  in.ReadNestedText("level_data_base",
                    [this](const std::string& text) { levelsDataBase = RecordText::Read(text); });
  in.ReadNested("heart_notification_objects", [this](const Json& j) {
    heartNotificationObjects = ListFromJson<HeartNotificationObject>(j);
  });
  in.ReadNested("retention_notification_objects", [this](const Json& j) {
    retentionNotificationObjects = ListFromJson<RetentionNotificationObject>(j);
  });
  in.Read("current_data_base", currentDataBase);
  in.Read("current_language", currentLanguage);
  in.Read("coins", coins);
  in.Read("spin_available_unix_time", spinAvailableUnixTime);
  in.Read("spin_available_local_time", spinAvailableLocalTime);
  in.Read("first_open_in_unix_time", firstOpenInUnixTime);
  in.Read("day_of_year", dayOfYear);
  in.Read("year", year);
  in.Read("watch_video_amount", watchVideoAmount);
  in.Read("watch_video_last_day", watchVideoLastConnectDay);
  in.Read("free_hints_amount", freeHintsAmount);
  in.Read("total_hints_used", totalHintUsed);
  in.Read("total_fails", totalFails);
  in.Read("interstitial_counter", interstitialCounter);
  in.Read("rewarded_counter", rewardedCounter);
  in.Read("total_spins", totalSpins);
  in.Read("invite_friends", invitedFriends);
  in.Read("total_coins_spend", totalCoinsSpend);
  in.Read("total_ltv", totalLTV);
  in.Read("total_ad_revenue", totalAdRevenue);
  in.Read("total_purchases", totalPurchases);
  in.Read("user_name", userName);
  in.Read("country_code", countryCode);
  in.Read("all_time_id", allTimeId);
  in.Read("week_id", weekId);
  in.Read("month_id", monthId);
  in.Read("game_version", gameVersion);
  in.Read("game_first_version", gameFirstVersion);
  in.Read("high_contrast", highContrast);
  in.ReadNested("invite_paid_udids", [this](const Json& j) {
    if (!j.is_array()) throw std::invalid_argument("invite_paid_udids is not a list");
    invitePaidUdids.clear();
    for (const Json& udid : j) {
      if (udid.is_string()) invitePaidUdids.push_back(udid.get<std::string>());
    }
  });
  in.Read("reward_coins_due", rewardCoinsDue);
}

}  // namespace marbleth
