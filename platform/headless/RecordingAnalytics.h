#pragma once
#include <string>
#include <vector>

#include "platform/IAnalytics.h"

namespace marbleth {

// IAnalytics for tests: keeps every logged event, in order.
class RecordingAnalytics : public IAnalytics {
 public:
  struct Event {
    std::string name;
    EventParameters parameters;
  };

  void SetCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
  void LogEvent(const std::string& name, const EventParameters& parameters) override;

  const std::vector<Event>& Events() const { return events_; }
  std::vector<std::string> Names() const;
  bool CollectionEnabled() const { return collectionEnabled_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
  bool collectionEnabled_ = false;
};

}  // namespace marbleth
