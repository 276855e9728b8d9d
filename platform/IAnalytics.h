#pragma once
#include <string>
#include <utility>
#include <vector>

namespace marbleth {

using EventParameters = std::vector<std::pair<std::string, std::string>>;

// The analytics service. Collection starts off: events logged before
// SetCollectionEnabled(true) wait (a bounded number, the oldest dropped
// first) and go out once it is switched on; none is sent while it is off,
// and switching it off forgets what waits.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  // `parameters` keep their order.
  virtual void LogEvent(const std::string& name, const EventParameters& parameters) = 0;
};

}  // namespace marbleth
