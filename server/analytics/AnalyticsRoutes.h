#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// The analytics sink:
//   POST /events (EventBatch body, at most 512 KB) → 200 {"stored": n};
//   400 {"error"} for a batch that breaks a rule (nothing of it is stored);
//   429 {"error"} with Retry-After (seconds to the next UTC day) when the
//   batch would take its client address past --events-per-day for today.
// No identity: events name no device, so a client is known by its address.
// Raw events older than --event-retention days roll up into daily counts
// (EventRetention), checked at each batch.
class AnalyticsRoutes {
 public:
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
