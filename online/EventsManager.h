#pragma once
#include <string>

#include "platform/IAnalytics.h"

namespace marbleth {

// Every analytics event and parameter name of the game, and the calls that
// send them to the platform's analytics service.
//
// The standard tail is "language" (the interface language's code) then
// "database" (the current content database's name), always last; it is
// taken when the event is logged.
//
// Collection follows the start-up switch: StartCollection() (the cloud
// services are up) switches the platform's collection on. The platform's
// service holds what is logged before that and sends it only once the
// switch is on; in a run where it never comes on, nothing is sent. Main
// thread only.
class EventsManager {
 public:
  EventsManager() = delete;

  // --- event names --------------------------------------------------------
  static constexpr const char* EventFinishQuestion = "finish_question";
  static constexpr const char* EventFinishQuestionChampion = "finish_question_champion";
  static constexpr const char* EventGain5Stars = "gain_5_stars";
  static constexpr const char* EventGain10Stars = "gain_10_stars";
  static constexpr const char* EventGain20Stars = "gain_20_stars";
  static constexpr const char* EventGain50Stars = "gain_50_stars";
  static constexpr const char* EventGain100Stars = "gain_100_stars";
  static constexpr const char* EventGain250Stars = "gain_250_stars";
  static constexpr const char* EventGain500Stars = "gain_500_stars";
  static constexpr const char* EventGain1000Stars = "gain_1000_stars";
  static constexpr const char* EventFailedIn5Tries = "failed_in_5_tries";
  static constexpr const char* EventBug = "event_bug";
  static constexpr const char* EventSpinWheel = "spin_wheel";
  static constexpr const char* EventFirstSpin = "first_spin";
  static constexpr const char* EventRewardedFinish = "admob_rewarded_finish";
  static constexpr const char* EventRewardedFail = "admob_rewarded_failed";
  static constexpr const char* EventFirstRewarded = "first_rewarded";
  static constexpr const char* EventFirstInterstitial = "first_interstitial";
  static constexpr const char* EventUserShowFiveInterstitial = "user_show_five_interstitial";
  static constexpr const char* EventRateUs = "rate_us";
  static constexpr const char* EventClickFacebook = "click_facebook";
  static constexpr const char* EventClickInstagram = "click_instagram";
  static constexpr const char* EventClickTiktok = "click_tiktok";
  static constexpr const char* EventClickYoutube = "click_youtube";
  static constexpr const char* EventInvitedFriend = "invited_friend";
  static constexpr const char* EventLeaderBoardOpen = "leader_board_open";
  static constexpr const char* EventMissingFlag = "missing_flag";
  static constexpr const char* EventApiClockFailInternetSuccess = "api_clock_fail_internet_success";
  static constexpr const char* EventApiClockFailInternetFail = "api_clock_fail_internet_fail";
  static constexpr const char* EventFailedBeforeLoginFire = "failed_before_login_fire";
  static constexpr const char* EventConnectionFailedFire = "connection_failed_fire";
  static constexpr const char* EventUserStatus = "user_status";
  static constexpr const char* EventErrorWhileSaving = "error_while_saving";
  static constexpr const char* EventErrorLoadFromNewFile = "error_load_from_new_file";
  static constexpr const char* EventErrorLoadFromExtraFile = "error_load_from_extra_file";
  static constexpr const char* EventErrorFilesNotFound = "error_files_not_found";

  // --- parameter names ----------------------------------------------------
  static constexpr const char* ParameterLanguage = "language";
  static constexpr const char* ParameterDB = "database";
  static constexpr const char* ParameterCount = "count";
  static constexpr const char* ParameterAnswer = "answer";
  static constexpr const char* ParameterFrom = "from";
  static constexpr const char* ParameterVersion = "version";
  static constexpr const char* ParameterfirstVersion = "first_version";

  // The "from" values of EventRewardedFinish and EventRewardedFail.
  static constexpr const char* FromGameplay = "gameplay";
  static constexpr const char* FromWheel = "wheel";
  static constexpr const char* FromLevelCompleted = "level_completed";
  static constexpr const char* FromHeartPopup = "heart_popup";
  static constexpr const char* FromVideoPopup = "video_popup";
  static constexpr const char* FromGeneral = "general";

  // The few-letter hint's fault report: the place and its fixed version
  // text (the same whatever the app's version).
  static constexpr const char* BugHintFewLetterLogic = "HintFewLetterLogic";
  static constexpr const char* BugVersion = "1.0.6";

  // --- general senders ----------------------------------------------------
  // The event with the standard tail only.
  static void LogEventWithLanguageParameter(const std::string& eventName);
  // The event with no parameters at all.
  static void LogEventWithOutParameters(const std::string& eventName);
  // The event with exactly `parameters`, in their order.
  static void LogEventWithParameters(const std::string& eventName,
                                     const EventParameters& parameters);

  // --- named senders (each + the standard tail) ---------------------------
  // "count" = the database's questionSolved after the solve, "answer".
  static void LogEventQuestionFinish(int count, const std::string& answer);
  // "count" = the database's championQuestionSolvedDay after the solve.
  static void LogEventQuestionFinishChampion(int count, const std::string& answer);
  static void LogEventFailedIn5Tries(const std::string& answer);
  // "answer" = the function's name, "version".
  static void LogEventBug(const std::string& functionName, const std::string& version);
  // "count" = the player's total spins after this one.
  static void LogEventSpinWheel(int count);
  static void LogEventRewardedFinish(const std::string& from);
  static void LogEventRewardedFail(const std::string& from);
  // "count" = the stars the player gave.
  static void LogEventRateUs(int rate);
  // "count" = the invitee's ordinal, 1 for the first invitee ever.
  static void LogEventInvitedFriend(int count);
  // "from" = the country code without a flag picture.
  static void LogEventMissingFlag(const std::string& flag);
  // "first_version" and "version" of the player record.
  static void LogEventUserStatus();
  // "from" = the error's message.
  static void LogEventErrorWhileSaving(const std::string& error);
  // The star milestone event for a database's star total: "gain_5_stars"
  // for exactly 5, ... "gain_1000_stars" for exactly 1000; nothing for any
  // other total.
  static void LogEventStarsMilestone(int stars);
  // The milestone event name for `stars`, or null.
  static const char* StarsMilestoneEvent(int stars);

  // --- the standard tail --------------------------------------------------
  // "language" and "database" of the player record's current choice.
  static EventParameters StandardTail();
  // `language_code` of an interface language index; "en" past the table.
  static std::string LanguageCode(int language);

  // --- collection ---------------------------------------------------------
  // The start-up switch: the cloud services are up. Switches the platform's
  // collection on, which sends what waited for it.
  static void StartCollection();

 private:
  static void Send(const std::string& eventName, const EventParameters& parameters);
  static void SendWithTail(const std::string& eventName, EventParameters parameters);
};

}  // namespace marbleth
