/*
 * Hands events to EventsManager; those logged with parameters get the standard tail appended after
 * the caller's own, in a local copy.
 */
#include "online/EventLog.h"

#include <utility>

namespace marbleth {

void EventLog::Log(const std::string& event, EventParameters parameters) {
  for (auto& p : EventsManager::StandardTail()) parameters.push_back(std::move(p));
  EventsManager::LogEventWithParameters(event, parameters);
}

void EventLog::LogWithoutParameters(const std::string& event) {
  EventsManager::LogEventWithOutParameters(event);
}

}  // namespace marbleth
