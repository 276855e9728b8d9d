#include "server/RouteModules.h"

#include <memory>
#include <string>

#include "server/CoreRoutes.h"
#include "server/LeaderboardRoutes.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/WriteLimits.h"
#include "server/ads/AdRoutes.h"
#include "server/analytics/AnalyticsRoutes.h"
#include "server/backup/BackupRoutes.h"
#include "server/devices/DeviceRoutes.h"
#include "server/documents/DocumentRoutes.h"
#include "server/invites/InviteRoutes.h"
#include "server/links/ShortLinkRoutes.h"
#include "server/push/PushRoutes.h"
#include "server/ratings/RatingRoutes.h"

namespace marbleth {

namespace {

// Writes any client can send without an account behind them: each gets its
// fair share per device and per address. (Score posts have the
// leaderboard's own checks; backup redemption and links their own limits.)
// Asking for an advert is one too: each answer keeps a serve.
void LimitOpenWrites(Routes& routes, const ServerContext& context) {
  auto limits = std::make_shared<WriteLimits>(context.settings);
  auto limit = [&routes, limits](const char* method, const std::string& route) {
    routes.AddGuard(method, route, [limits, route](const HttpRequest& req, HttpResponse& res) {
      return limits->Admit(route, req, res);
    });
  };
  for (const char* path : {"/events", "/ads/event", "/ratings", "/backup/code", "/invites/join",
                           DeviceRoutes::kRegisterPath}) {
    limit("POST", path);
  }
  limit("GET", "/ads/next");
}

}  // namespace

void RegisterServerRoutes(Routes& routes, const ServerContext& context) {
  CoreRoutes::Register(routes, context);
  DeviceRoutes::Register(routes, context);
  LeaderboardRoutes::Register(routes, context);
  AdRoutes::Register(routes, context);
  DocumentRoutes::Register(routes, context);
  ShortLinkRoutes::Register(routes, context);
  InviteRoutes::Register(routes, context);
  PushRoutes::Register(routes, context);
  AnalyticsRoutes::Register(routes, context);
  RatingRoutes::Register(routes, context);
  BackupRoutes::Register(routes, context);
  LimitOpenWrites(routes, context);
  // Feature modules join here as they are built, each with its own
  // Register(routes, context): the leaderboard batch (POST /), documents,
  // short links, analytics events, the push stream and house ads.
}

}  // namespace marbleth
