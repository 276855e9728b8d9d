/*
 * Takes a batch of analytics events over HTTP, has it checked and given days by EventBatch, and
 * hands the result to EventStore in one call. A refused batch returns before the store is touched.
 */
#include "server/analytics/AnalyticsRoutes.h"

#include <memory>

#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/analytics/EventBatch.h"
#include "server/analytics/EventStore.h"

namespace marbleth {

void AnalyticsRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.database == nullptr) return;
  // Shared ownership keeps the store alive for as long as the handler exists; the context is only
  // pointed to and must outlive the route.
  auto store = std::make_shared<EventStore>(*context.database);
  const ServerContext* ctx = &context;
  routes.Add("POST", "/events",
             [store, ctx](const HttpRequest& req, HttpResponse& res) {
               EventBatch::Result batch = EventBatch::Parse(req.body, ctx->unixNow());
               if (!batch.error.empty()) {
                 SetJsonReply(res, 400, {{"error", batch.error}});
                 return;
               }
               store->Insert(batch.events);
               SetJsonReply(res, 200, {{"stored", batch.events.size()}});
             },
             {EventBatch::kMaxBodyBytes});
}

}  // namespace marbleth
