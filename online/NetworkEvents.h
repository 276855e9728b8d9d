#pragma once
#include <string>

#include "platform/IAnalytics.h"

namespace marbleth {

// The analytics events of the network clock, the country look-up and the
// flags, each with the standard tail: "language" (the interface language's
// code) and "database" (the current content database's name), last.
class NetworkEvents {
 public:
  static constexpr const char* kClockFailInternetFail = "api_clock_fail_internet_fail";
  static constexpr const char* kClockFailInternetSuccess = "api_clock_fail_internet_success";
  static constexpr const char* kMissingFlag = "missing_flag";

  // The event with `parameters` followed by the standard tail.
  static void Log(const std::string& event, EventParameters parameters = {});
  // "language" and "database" of the player record's current choice.
  static EventParameters StandardTail();
  // "en", "fr", ... for an interface language index; "en" past the list.
  static std::string LanguageCode(int language);
};

}  // namespace marbleth
