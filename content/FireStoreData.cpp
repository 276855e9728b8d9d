/*
 * Fills the remote settings from a settings document or from the save, and writes them back to the
 * save. A document value passes through Field, which finds it and tests its kind, and then through
 * a reader that converts and range-checks it. The save holds values that are already converted,
 * under its own key names, so Save and LoadSaveData must mirror each other key for key and apply
 * no unit conversion. DbInfoFromJson and MapFromJson serve both sources and are templates because
 * the document and the save use different JSON types.
 */
#include "content/FireStoreData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "content/SaveJson.h"
#include "content/SaveReader.h"

namespace marbleth {

namespace {

using Json = nlohmann::ordered_json;
using DocJson = nlohmann::json;

Json DbInfoToJson(const std::vector<std::map<std::string, DocJson>>& dbInfo) {
  Json array = Json::array();
  for (const auto& entry : dbInfo) {
    Json object = Json::object();
    // The stored values are nlohmann::json and the save is built from ordered_json, two distinct
    // types, so each value crosses over as text. DbInfoFromJson makes the same crossing in the
    // other direction.
    for (const auto& [key, value] : entry) object[key] = Json::parse(value.dump());
    array.push_back(std::move(object));
  }
  return array;
}

// ordered_json keeps insertion order and std::map iterates by key, so equal maps give the same
// saved text: prizeAmount is written with "max" before "min".
template <typename Map>
Json MapToJson(const Map& map) {
  Json object = Json::object();
  for (const auto& [key, value] : map) object[key] = value;
  return object;
}

// Shared by the save file and the settings document, which hold the same
// shapes: dbInfo an array of objects, the other two objects.
template <typename AnyJson>
std::vector<std::map<std::string, DocJson>> DbInfoFromJson(const AnyJson& j) {
  if (!j.is_array()) throw std::invalid_argument("dbInfo is not an array");
  // Built apart and returned whole, so when a later entry throws, the caller's assignment never
  // happens and its old list stays.
  std::vector<std::map<std::string, DocJson>> list;
  for (const auto& item : j) {
    if (!item.is_object()) throw std::invalid_argument("a dbInfo entry is not a map");
    std::map<std::string, DocJson> entry;
    for (const auto& [key, value] : item.items()) entry[key] = DocJson::parse(value.dump());
    list.push_back(std::move(entry));
  }
  return list;
}

// A number as an integer field holds it: a fraction is dropped; a value
// beyond the field's range throws. (Every integer in range is exact as a
// double, so one comparison serves integers and fractions alike.)
template <typename AnyJson>
int ToInt(const AnyJson& value, const std::string& name) {
  if (!value.is_number()) throw std::invalid_argument("wrong kind of setting " + name);
  const double number = value.template get<double>();
  // The bounds lie one beyond the int range because the fraction is dropped afterwards:
  // 2147483647.9 passes and becomes 2147483647, while 2147483648 throws. Writing the test as a
  // negation also rejects NaN, for which both comparisons are false.
  if (!(number > INT_MIN - 1.0 && number < INT_MAX + 1.0)) {
    throw std::invalid_argument("setting out of range " + name);
  }
  // Reached only for values whose whole part fits an int, where the conversion is well defined. It
  // truncates towards zero, so 3.9 gives 3 and -3.9 gives -3.
  return value.template get<int>();
}

// Reads an object into a new map that replaces the caller's map as a whole. Nothing is merged with
// the defaults: a "prizeAmount" holding only "max" leaves no "min" entry behind.
template <typename Value, typename AnyJson>
std::map<std::string, Value> MapFromJson(const AnyJson& j, const char* name) {
  if (!j.is_object()) throw std::invalid_argument(std::string(name) + " is not a map");
  std::map<std::string, Value> map;
  for (const auto& [key, value] : j.items()) {
    // Integers take the checked path, since a plain get<int>() would convert an out-of-range
    // number without complaint. The key is joined to the name so that the error points at the
    // entry, as in "prizeAmount.max". Other types rely on get, which throws the library's own
    // exception on a mismatch.
    if constexpr (std::is_same_v<Value, int>) {
      map[key] = ToInt(value, std::string(name) + "." + key);
    } else {
      map[key] = value.template get<Value>();
    }
  }
  return map;
}

// A required field of the settings document, of the given kind.
const DocJson& Field(const DocJson& doc, const char* name, bool (DocJson::*isKind)() const) {
  const auto it = doc.find(name);
  if (it == doc.end()) throw std::invalid_argument(std::string("missing setting ") + name);
  if (!((*it).*isKind)()) throw std::invalid_argument(std::string("wrong kind of setting ") + name);
  // The reference points into the document, so it is valid only while the document lives and is
  // unchanged. The readers below copy the value out at once.
  return *it;
}

bool DocBool(const DocJson& doc, const char* name) {
  return Field(doc, name, &DocJson::is_boolean).get<bool>();
}
// The kind test accepts fractions as well as whole numbers; ToInt then drops the fraction.
int DocInt(const DocJson& doc, const char* name) {
  return ToInt(Field(doc, name, &DocJson::is_number), name);
}
// An integer setting in units of `factor` seconds, in seconds.
int DocSeconds(const DocJson& doc, const char* name, int factor) {
  // Multiplying in 64 bits keeps the product exact until it is checked. The fraction is already
  // gone by then, so 1.5 hours counts as 1 and gives 3600 seconds, not 5400.
  const int64_t seconds = int64_t{DocInt(doc, name)} * factor;
  // With a factor of 3600 the largest accepted value is 596523, giving 2147482800; 596524 would
  // give 2147486400 and throws.
  if (seconds < INT_MIN || seconds > INT_MAX) {
    throw std::invalid_argument(std::string("setting out of range ") + name);
  }
  return static_cast<int>(seconds);
}
float DocFloat(const DocJson& doc, const char* name) {
  const double value = Field(doc, name, &DocJson::is_number).get<double>();
  // Checked before the cast because converting a double beyond the float range is undefined
  // behaviour. The negated form rejects NaN too.
  if (!(std::fabs(value) <= FLT_MAX)) {
    throw std::invalid_argument(std::string("setting out of range ") + name);
  }
  return static_cast<float>(value);
}
std::string DocText(const DocJson& doc, const char* name) {
  return Field(doc, name, &DocJson::is_string).get<std::string>();
}

}  // namespace

void FireStoreData::ApplyGeneralSettings(const nlohmann::json& doc) {
  if (!doc.is_object()) throw std::invalid_argument("the general settings are not a map");
  // The helpers throw std::invalid_argument themselves, but a get on a wrongly typed map entry,
  // such as a number among the social links, throws a library exception. The handler turns that
  // into the one type callers are promised.
  try {
    championsQuizIsOn = DocBool(doc, "championQuizIsOn");
    leaderboardIsOn = DocBool(doc, "leaderboardIsOn");
    dbInfo = DbInfoFromJson(Field(doc, "dbInfo", &DocJson::is_array));
    prizeAmount = MapFromJson<int>(Field(doc, "prizeAmount", &DocJson::is_object), "prizeAmount");
    socialLinks =
        MapFromJson<std::string>(Field(doc, "socialLinks", &DocJson::is_object), "socialLinks");
    ratingDialogCycle = DocInt(doc, "ratingDialogCycle");
    ratingDialogQuestions = DocInt(doc, "ratingDialogQuestions");
    spinHoursInterval = DocSeconds(doc, "spinHoursInterval", 3600);
    // A document value of 60 gives 3599, the same as the field's default. The subtraction cannot
    // overflow, because INT_MIN is not a multiple of 60 and so never comes out of DocSeconds.
    minToHeartsRefill = DocSeconds(doc, "minToHeartsRefill", 60) - 1;
    hintCost = DocInt(doc, "hintCost");
    levelCompleteReward = DocInt(doc, "levelCompleteReward");
    adsCoolDownNew = DocInt(doc, "adsCoolDownNew");
    adsCoolDownAfterRewarded = DocInt(doc, "adsCoolDownAfterRewarded");
    adsStartQuestion = DocInt(doc, "adsStartQuestion");
    multiplePrize = DocInt(doc, "multiplePrize");
    prizeInterval = DocInt(doc, "prizeInterval");
    showBannerStart = DocInt(doc, "showBannerStart");
    minimumRateUsStars = DocInt(doc, "minimumRateUsStars");
    minimumRateUsStarsIOS = DocInt(doc, "minimumRateUsStarsIOS");
    notificationForgotSpinTimer = DocSeconds(doc, "notificationForgotSpinTimer", 60);
    championsQuizQuestionsAmount = DocInt(doc, "championsQuizQuestionsAmount");
    championsQuizExtraQuestionsAmount = DocInt(doc, "championsQuizExtraQuestionsAmount");
    championsQuizExtraQuestionsPrice = DocInt(doc, "championsQuizExtraQuestionsPrice");
    // Unlike the integer settings, these two keep their fraction: 22.5 stays 22.5.
    notificationTimeoutEnd = DocFloat(doc, "notificationTimeoutEnd");
    notificationTimeoutStart = DocFloat(doc, "notificationTimeoutStart");
    ipLink = DocText(doc, "ipLink");
    androidDeveloperPage = DocText(doc, "androidDeveloperPage");
    iosDeveloperPage = DocText(doc, "iosDeveloperPage");
    timerURL = DocText(doc, "timerURL");
    share_link = DocText(doc, "share_link");
    imageBaseUrl = DocText(doc, "imageBaseUrl");
    // Must stay the last assignment. FireStoreInit compares this number with the document's, so a
    // document that failed halfway still counts as newer and is applied again on the next read.
    generalDBVersion = DocInt(doc, "generalDBVersion");
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("bad general settings: ") + e.what());
  }
}

// The keys differ from the document's field names, for example "spin_hours_interval" against
// "spinHoursInterval". Renaming one here without the same change in LoadSaveData would cut the
// setting off from its saved value.
std::optional<SaveMap> FireStoreData::Save() {
  SaveMap map;
  map.Set("champions_quiz_is_on", championsQuizIsOn);
  map.Set("leaderboard_is_on", leaderboardIsOn);
  map.Set("db_info", SaveJson::NestedValue(DbInfoToJson(dbInfo)));
  map.Set("prize_amount", SaveJson::NestedValue(MapToJson(prizeAmount)));
  map.Set("social_links", SaveJson::NestedValue(MapToJson(socialLinks)));
  map.Set("rating_dialog_cycle", ratingDialogCycle);
  map.Set("rating_dialog_questions", ratingDialogQuestions);
  map.Set("spin_hours_interval", spinHoursInterval);
  map.Set("min_to_hearts_refill", minToHeartsRefill);
  map.Set("hint_cost", hintCost);
  map.Set("level_complete_reward", levelCompleteReward);
  map.Set("ads_cool_down_new", adsCoolDownNew);
  map.Set("ads_cool_down_after_rewarded", adsCoolDownAfterRewarded);
  map.Set("ads_start_question", adsStartQuestion);
  map.Set("multiple_prize", multiplePrize);
  map.Set("prize_interval", prizeInterval);
  map.Set("show_banner_start", showBannerStart);
  map.Set("minimum_rate_us_stars", minimumRateUsStars);
  map.Set("minimum_rate_us_stars_ios", minimumRateUsStarsIOS);
  map.Set("general_DB_version", generalDBVersion);
  map.Set("notification_forgot_spin_timer", notificationForgotSpinTimer);
  map.Set("champions_quiz_questions_amount", championsQuizQuestionsAmount);
  map.Set("champions_quiz_extra_questions_amount", championsQuizExtraQuestionsAmount);
  map.Set("champions_quiz_extra_questions_price", championsQuizExtraQuestionsPrice);
  map.Set("notification_timeout_end", notificationTimeoutEnd);
  map.Set("notification_timeout_start", notificationTimeoutStart);
  map.Set("ip_link", ipLink);
  map.Set("android_developer_page", androidDeveloperPage);
  map.Set("ios_developer_page", iosDeveloperPage);
  map.Set("timer_url", timerURL);
  map.Set("share_link", share_link);
  map.Set("image_base_url", imageBaseUrl);
  return map;
}

void FireStoreData::LoadSaveData(bool exists, const nlohmann::ordered_json& data) {
  // Without a save the members keep the defaults from their declarations.
  if (!exists) return;
  const SaveReader in(data);
  in.Read("champions_quiz_is_on", championsQuizIsOn);
  in.Read("leaderboard_is_on", leaderboardIsOn);
  // The field is assigned only after the whole list has converted, so an exception inside the
  // conversion leaves the earlier value in place. The two maps below work the same way.
  in.ReadNested("db_info", [this](const Json& j) { dbInfo = DbInfoFromJson(j); });
  in.ReadNested("prize_amount",
                [this](const Json& j) { prizeAmount = MapFromJson<int>(j, "prize_amount"); });
  in.ReadNested("social_links", [this](const Json& j) {
    socialLinks = MapFromJson<std::string>(j, "social_links");
  });
  in.Read("rating_dialog_cycle", ratingDialogCycle);
  in.Read("rating_dialog_questions", ratingDialogQuestions);
  in.Read("spin_hours_interval", spinHoursInterval);
  // The saved number already has the one second taken off. Subtracting it here again would shorten
  // the time by a second with each save and load.
  in.Read("min_to_hearts_refill", minToHeartsRefill);
  in.Read("hint_cost", hintCost);
  in.Read("level_complete_reward", levelCompleteReward);
  in.Read("ads_cool_down_new", adsCoolDownNew);
  in.Read("ads_cool_down_after_rewarded", adsCoolDownAfterRewarded);
  in.Read("ads_start_question", adsStartQuestion);
  in.Read("multiple_prize", multiplePrize);
  in.Read("prize_interval", prizeInterval);
  in.Read("show_banner_start", showBannerStart);
  in.Read("minimum_rate_us_stars", minimumRateUsStars);
  in.Read("minimum_rate_us_stars_ios", minimumRateUsStarsIOS);
  // Restoring the version with the values lets ApplyGeneralData recognise a document that is
  // already applied and skip it.
  in.Read("general_DB_version", generalDBVersion);
  in.Read("notification_forgot_spin_timer", notificationForgotSpinTimer);
  in.Read("champions_quiz_questions_amount", championsQuizQuestionsAmount);
  in.Read("champions_quiz_extra_questions_amount", championsQuizExtraQuestionsAmount);
  in.Read("champions_quiz_extra_questions_price", championsQuizExtraQuestionsPrice);
  in.Read("notification_timeout_end", notificationTimeoutEnd);
  in.Read("notification_timeout_start", notificationTimeoutStart);
  in.Read("ip_link", ipLink);
  in.Read("android_developer_page", androidDeveloperPage);
  in.Read("ios_developer_page", iosDeveloperPage);
  in.Read("timer_url", timerURL);
  in.Read("share_link", share_link);
  in.Read("image_base_url", imageBaseUrl);
}

}  // namespace marbleth
