/*
 * Sends the game's analytics events. A named sender builds a short parameter list, with integers
 * turned into text, and hands it to SendWithTail, which appends the language and database and
 * calls Send; the senders meant to go out without that tail call Send directly. Send looks up the
 * platform's analytics service at the moment of the call, and without one the event is dropped
 * silently. The class keeps no state of its own, so what the tail says depends on GameData when
 * the event is logged.
 */
#include "online/EventsManager.h"

#include <utility>

#include "content/GameData.h"
#include "core/DataBase.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

std::string Number(int n) {
  return std::to_string(n);
}

}  // namespace

// ------------------------------------------------------------ general senders

void EventsManager::LogEventWithLanguageParameter(const std::string& eventName) {
  // The empty list grows into the tail alone, so the event carries exactly two parameters.
  SendWithTail(eventName, {});
}

void EventsManager::LogEventWithOutParameters(const std::string& eventName) {
  Send(eventName, {});
}

void EventsManager::LogEventWithParameters(const std::string& eventName,
                                           const EventParameters& parameters) {
  Send(eventName, parameters);
}

// -------------------------------------------------------------- named senders

void EventsManager::LogEventQuestionFinish(int count, const std::string& answer) {
  // For count 12 and answer "cat" the service gets count "12", answer "cat", language, database,
  // in that order.
  SendWithTail(EventFinishQuestion, {{ParameterCount, Number(count)}, {ParameterAnswer, answer}});
}

void EventsManager::LogEventQuestionFinishChampion(int count, const std::string& answer) {
  SendWithTail(EventFinishQuestionChampion,
               {{ParameterCount, Number(count)}, {ParameterAnswer, answer}});
}

void EventsManager::LogEventFailedIn5Tries(const std::string& answer) {
  SendWithTail(EventFailedIn5Tries, {{ParameterAnswer, answer}});
}

void EventsManager::LogEventBug(const std::string& functionName, const std::string& version) {
  SendWithTail(EventBug, {{ParameterAnswer, functionName}, {ParameterVersion, version}});
}

void EventsManager::LogEventSpinWheel(int count) {
  SendWithTail(EventSpinWheel, {{ParameterCount, Number(count)}});
}

void EventsManager::LogEventRewardedFinish(const std::string& from) {
  SendWithTail(EventRewardedFinish, {{ParameterFrom, from}});
}

void EventsManager::LogEventRewardedFail(const std::string& from) {
  SendWithTail(EventRewardedFail, {{ParameterFrom, from}});
}

void EventsManager::LogEventRateUs(int rate) {
  SendWithTail(EventRateUs, {{ParameterCount, Number(rate)}});
}

void EventsManager::LogEventInvitedFriend(int count) {
  SendWithTail(EventInvitedFriend, {{ParameterCount, Number(count)}});
}

void EventsManager::LogEventMissingFlag(const std::string& flag) {
  SendWithTail(EventMissingFlag, {{ParameterFrom, flag}});
}

void EventsManager::LogEventUserStatus() {
  const GameData& data = GameData::Instance();
  // Both versions are read from the player record as it stands now, so a new gameVersion has to be
  // stored before this call to be reported.
  SendWithTail(EventUserStatus, {{ParameterfirstVersion, data.gameFirstVersion},
                                 {ParameterVersion, data.gameVersion}});
}

void EventsManager::LogEventErrorWhileSaving(const std::string& error) {
  SendWithTail(EventErrorWhileSaving, {{ParameterFrom, error}});
}

// Matches exact totals, not thresholds: a total that goes from 4 straight to 6 yields no event for
// 5, and asking twice at 5 yields the name twice.
const char* EventsManager::StarsMilestoneEvent(int stars) {
  switch (stars) {
    case 5:
      return EventGain5Stars;
    case 10:
      return EventGain10Stars;
    case 20:
      return EventGain20Stars;
    case 50:
      return EventGain50Stars;
    case 100:
      return EventGain100Stars;
    case 250:
      return EventGain250Stars;
    case 500:
      return EventGain500Stars;
    case 1000:
      return EventGain1000Stars;
    default:
      return nullptr;
  }
}

void EventsManager::LogEventStarsMilestone(int stars) {
  // The null for other totals must be caught here, because the name is converted to a std::string,
  // which cannot be built from a null pointer.
  if (const char* event = StarsMilestoneEvent(stars)) LogEventWithLanguageParameter(event);
}

// ------------------------------------------------------------ the standard tail

std::string EventsManager::LanguageCode(int language) {
  return Languagecontroller::LanguageCode(language);
}

EventParameters EventsManager::StandardTail() {
  const GameData& data = GameData::Instance();
  return {{ParameterLanguage, LanguageCode(data.currentLanguage)},
          {ParameterDB, DataBaseName(data.currentDataBase)}};
}

// ------------------------------------------------------------------ collection

void EventsManager::StartCollection() {
  // The request is not remembered: with no analytics service at this moment, nothing is switched
  // on later.
  if (IAnalytics* analytics = Platform::Get().analytics) analytics->SetCollectionEnabled(true);
}

void EventsManager::SendWithTail(const std::string& eventName, EventParameters parameters) {
  // The loop keeps the temporary tail alive until it ends, so its entries can be moved out. The
  // list was taken by value, so the caller's own is untouched.
  for (auto& parameter : StandardTail()) parameters.push_back(std::move(parameter));
  Send(eventName, parameters);
}

void EventsManager::Send(const std::string& eventName, const EventParameters& parameters) {
  if (IAnalytics* analytics = Platform::Get().analytics) analytics->LogEvent(eventName, parameters);
}

}  // namespace marbleth
