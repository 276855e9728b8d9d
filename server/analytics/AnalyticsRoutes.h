#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// The analytics sink:
//   POST /events (EventBatch body, at most 512 KB) → 200 {"stored": n};
//   400 {"error"} for a batch that breaks a rule (nothing of it is stored).
// No identity: events name no device.
class AnalyticsRoutes {
 public:
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
