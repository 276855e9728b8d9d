#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// POST / : one batch of the game's leaderboard protocol, answered by
// LeaderboardService over the context's storage, on the worker pool (it
// waits on the stores). The body is capped at 64 KiB; the header
// X-Marbleth-Device-Secret goes to the service, which checks it and never
// logs it; the reply is the service's status and JSON body. The service's
// clock is the context's `unixNow`, so period roll-overs follow it. Without
// a storage the route is not added.
class LeaderboardRoutes {
 public:
  static constexpr const char* kPath = "/";
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
