#include "server/RouteModules.h"

#include "server/CoreRoutes.h"
#include "server/documents/DocumentRoutes.h"

namespace marbleth {

void RegisterServerRoutes(Routes& routes, const ServerContext& context) {
  CoreRoutes::Register(routes, context);
  DocumentRoutes::Register(routes, context);
  // Feature modules join here as they are built, each with its own
  // Register(routes, context): the leaderboard batch (POST /), documents,
  // short links, analytics events, the push stream and house ads.
}

}  // namespace marbleth
