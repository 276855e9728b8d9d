#include "server/RouteModules.h"

#include "server/CoreRoutes.h"
#include "server/LeaderboardRoutes.h"
#include "server/ads/AdRoutes.h"
#include "server/analytics/AnalyticsRoutes.h"
#include "server/backup/BackupRoutes.h"
#include "server/documents/DocumentRoutes.h"
#include "server/invites/InviteRoutes.h"
#include "server/links/ShortLinkRoutes.h"
#include "server/push/PushRoutes.h"
#include "server/ratings/RatingRoutes.h"

namespace marbleth {

void RegisterServerRoutes(Routes& routes, const ServerContext& context) {
  CoreRoutes::Register(routes, context);
  LeaderboardRoutes::Register(routes, context);
  AdRoutes::Register(routes, context);
  DocumentRoutes::Register(routes, context);
  ShortLinkRoutes::Register(routes, context);
  InviteRoutes::Register(routes, context);
  PushRoutes::Register(routes, context);
  AnalyticsRoutes::Register(routes, context);
  RatingRoutes::Register(routes, context);
  BackupRoutes::Register(routes, context);
  // Feature modules join here as they are built, each with its own
  // Register(routes, context): the leaderboard batch (POST /), documents,
  // short links, analytics events, the push stream and house ads.
}

}  // namespace marbleth
