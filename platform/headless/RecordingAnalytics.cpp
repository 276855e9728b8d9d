/*
 * Sorts analytics events into sent and waiting lists according to the collection switch, and moves
 * the waiting ones over in order when it is turned on.
 */
#include "platform/headless/RecordingAnalytics.h"

#include <utility>

namespace marbleth {

void RecordingAnalytics::SetCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  if (!enabled) {
    // Events discarded here don't count towards droppedWaiting_, which covers overflow only.
    waiting_.clear();
    return;
  }
  for (Event& event : waiting_) events_.push_back(std::move(event));
  waiting_.clear();
}

void RecordingAnalytics::LogEvent(const std::string& name, const EventParameters& parameters) {
  if (collectionEnabled_) {
    events_.push_back({name, parameters});
    return;
  }
  // With 200 waiting, the next event pushes out the first and the size stays 200.
  if (waiting_.size() >= kMaxWaiting) {
    waiting_.erase(waiting_.begin());
    ++droppedWaiting_;
  }
  waiting_.push_back({name, parameters});
}

std::vector<std::string> RecordingAnalytics::Names() const {
  std::vector<std::string> names;
  for (const Event& event : events_) names.push_back(event.name);
  return names;
}

}  // namespace marbleth
