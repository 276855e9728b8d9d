#pragma once
#include <string>

#include "platform/IAnalytics.h"

namespace marbleth {

// Sends analytics events, with or without the standard tail: "language"
// (the interface language's code) and "database" (the current content
// database's name), always last. Names the events of the network clock, the
// flags and the ad network.
class EventLog {
 public:
  static constexpr const char* kClockFailInternetFail = "api_clock_fail_internet_fail";
  static constexpr const char* kClockFailInternetSuccess = "api_clock_fail_internet_success";
  static constexpr const char* kMissingFlag = "missing_flag";

  static constexpr const char* kRewardedFailed = "admob_rewarded_failed";
  static constexpr const char* kFirstRewarded = "first_rewarded";
  static constexpr const char* kFirstInterstitial = "first_interstitial";
  static constexpr const char* kFiveInterstitials = "user_show_five_interstitial";

  // The event with `parameters` followed by the standard tail.
  static void Log(const std::string& event, EventParameters parameters = {});
  // The event with no parameters at all.
  static void LogWithoutParameters(const std::string& event);
  // "language" and "database" of the player record's current choice.
  static EventParameters StandardTail();
  // "en", "fr", ... for an interface language index; "en" past the list.
  static std::string LanguageCode(int language);
};

}  // namespace marbleth
