#pragma once
#include "platform/IAnalytics.h"

namespace marbleth {

// Analytics through our server's sink: web/lib/webAnalytics.js batches the
// events to POST /events, retries with back-off, keeps what waits offline
// in the page's storage (capped, the oldest dropped first) and sends nothing
// while collection is off; events logged before the switch wait for it.
class WebAnalytics : public IAnalytics {
 public:
  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const EventParameters& parameters) override;
};

}  // namespace marbleth
