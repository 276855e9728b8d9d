#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/IAnalytics.h"

namespace marbleth {

// IAnalytics for tests: keeps every event it would send, in order.
//
// Like the browser's service, events logged while collection is off wait
// (at most kMaxWaiting, the oldest dropped first) and count as sent once
// collection is switched on. Collection starts on, as after the game's
// start-up; start-up tests switch it off first.
class RecordingAnalytics : public IAnalytics {
 public:
  struct Event {
    std::string name;
    EventParameters parameters;
  };
  static constexpr size_t kMaxWaiting = 200;

  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const EventParameters& parameters) override;

  // The events sent so far.
  const std::vector<Event>& Events() const { return events_; }
  std::vector<std::string> Names() const;
  // The events waiting for collection to be switched on.
  const std::vector<Event>& Waiting() const { return waiting_; }
  size_t DroppedWaiting() const { return droppedWaiting_; }
  bool CollectionEnabled() const { return collectionEnabled_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
  std::vector<Event> waiting_;
  size_t droppedWaiting_ = 0;
  bool collectionEnabled_ = true;
};

}  // namespace marbleth
