#pragma once
#include "platform/IAnalytics.h"

namespace marbleth {

// Analytics without a collecting service: while collection is on, events
// go to the browser console at debug level.
class WebAnalytics : public IAnalytics {
 public:
  void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
  void LogEvent(const std::string& name, const EventParameters& parameters) override;

 private:
  bool enabled_ = false;
};

}  // namespace marbleth
