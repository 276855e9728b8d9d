#pragma once
#include <string>

#include "online/EventsManager.h"
#include "platform/IAnalytics.h"

namespace marbleth {

// The older name of EventsManager's general senders, kept for the callers
// that still use it; everything goes through EventsManager.
class EventLog {
 public:
  static constexpr const char* kClockFailInternetFail =
      EventsManager::EventApiClockFailInternetFail;
  static constexpr const char* kClockFailInternetSuccess =
      EventsManager::EventApiClockFailInternetSuccess;
  static constexpr const char* kMissingFlag = EventsManager::EventMissingFlag;

  static constexpr const char* kRewardedFailed = EventsManager::EventRewardedFail;
  static constexpr const char* kFirstRewarded = EventsManager::EventFirstRewarded;
  static constexpr const char* kFirstInterstitial = EventsManager::EventFirstInterstitial;
  static constexpr const char* kFiveInterstitials = EventsManager::EventUserShowFiveInterstitial;

  // The event with `parameters` followed by the standard tail.
  static void Log(const std::string& event, EventParameters parameters = {});
  // The event with no parameters at all.
  static void LogWithoutParameters(const std::string& event);
  // "language" and "database" of the player record's current choice.
  static EventParameters StandardTail() { return EventsManager::StandardTail(); }
  // "en", "fr", ... for an interface language index; "en" past the list.
  static std::string LanguageCode(int language) { return EventsManager::LanguageCode(language); }
};

}  // namespace marbleth
