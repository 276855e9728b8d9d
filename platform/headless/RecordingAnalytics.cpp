#include "platform/headless/RecordingAnalytics.h"

namespace marbleth {

void RecordingAnalytics::LogEvent(const std::string& name, const EventParameters& parameters) {
  events_.push_back({name, parameters});
}

std::vector<std::string> RecordingAnalytics::Names() const {
  std::vector<std::string> names;
  for (const Event& event : events_) names.push_back(event.name);
  return names;
}

}  // namespace marbleth
