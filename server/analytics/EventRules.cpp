/*
 * Decides which event names, parameter names and values the analytics sink takes, using two fixed
 * lists and a size limit. The checks hold no state and don't depend on each other, so the caller
 * has to test a parameter's name as well as its value.
 */
#include "server/analytics/EventRules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace marbleth {

namespace {
// Names match exactly, case included. An event the game sends must be listed here, since
// EventBatch refuses the whole batch for one unknown name.
constexpr std::string_view kEvents[] = {
    "finish_question",
    "finish_question_champion",
    "gain_5_stars",
    "gain_10_stars",
    "gain_20_stars",
    "gain_50_stars",
    "gain_100_stars",
    "gain_250_stars",
    "gain_500_stars",
    "gain_1000_stars",
    "failed_in_5_tries",
    "event_bug",
    "spin_wheel",
    "first_spin",
    "admob_rewarded_finish",
    "admob_rewarded_failed",
    "first_rewarded",
    "first_interstitial",
    "user_show_five_interstitial",
    "rate_us",
    "click_facebook",
    "click_instagram",
    "click_tiktok",
    "click_youtube",
    "invited_friend",
    "leader_board_open",
    "missing_flag",
    "api_clock_fail_internet_success",
    "api_clock_fail_internet_fail",
    "failed_before_login_fire",
    "connection_failed_fire",
    "user_status",
    "error_while_saving",
    "error_load_from_new_file",
    "error_load_from_extra_file",
    "error_files_not_found",
};

constexpr std::string_view kParameters[] = {
    "language", "database", "count", "answer", "from", "version", "first_version",
};

bool IsDecimal(const std::string& value) {
  // At most 18 digits, so an accepted value always fits a signed 64-bit integer, whose maximum has
  // 19. "007" passes; "-3", "3.0" and an empty text do not.
  return !value.empty() && value.size() <= 18 &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool EventRules::IsKnownEvent(const std::string& name) {
  return !name.empty() &&
         std::find(std::begin(kEvents), std::end(kEvents), name) != std::end(kEvents);
}

bool EventRules::IsKnownParameter(const std::string& name) {
  return std::find(std::begin(kParameters), std::end(kParameters), name) != std::end(kParameters);
}

std::string EventRules::CheckValue(const std::string& name, const std::string& value) {
  // The limit counts bytes, not characters: 129 letters of two UTF-8 bytes each make 258 and are
  // refused. Apart from "count", a value within the limit is accepted whatever it says.
  if (value.size() > kMaxValueBytes) return "value of \"" + name + "\" is longer than 256 bytes";
  if (name == "count" && !IsDecimal(value)) return "\"count\" must be a whole number";
  return {};
}

}  // namespace marbleth
