#include "server/LeaderboardRoutes.h"

#include <cstdio>
#include <memory>

#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/invites/Invitations.h"
#include "server/leaderboard/LeaderboardService.h"

namespace marbleth {

void LeaderboardRoutes::Register(Routes& routes, const ServerContext& context) {
  if (!context.storage) return;
  const ServerContext* ctx = &context;
  LeaderboardServiceOptions options;
  options.logError = [](const std::string& message) {
    std::fprintf(stderr, "leaderboard: %s\n", message.c_str());
  };
  Storage* storage = context.storage;
  options.onScored = [storage](const std::string& playerId) {
    Invitations::CountPlayed(*storage, playerId);
  };
  // Shared by every worker: the service keeps no state between calls.
  auto service = std::make_shared<LeaderboardService>(
      context.storage->Leaderboards(), context.storage->Devices(), [ctx] { return ctx->unixNow(); },
      options);
  const std::size_t bodyCap = options.maxBodyBytes;

  routes.Add(
      "POST", kPath,
      [service](const HttpRequest& req, HttpResponse& res) {
        LeaderboardReply reply =
            service->Handle(req.body, req.Header(LeaderboardService::kDeviceSecretHeader));
        SetNoStore(res);
        res.status = reply.status;
        res.SetContent(std::move(reply.body), "application/json");
      },
      RouteOptions{bodyCap, RunOn::WorkerPool});
}

}  // namespace marbleth
