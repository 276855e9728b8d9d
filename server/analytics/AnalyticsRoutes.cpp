#include "server/analytics/AnalyticsRoutes.h"

#include <memory>

#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/analytics/EventBatch.h"
#include "server/analytics/EventRetention.h"
#include "server/analytics/EventStore.h"
#include "server/links/ClientRateLimiter.h"

namespace marbleth {

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;

// Seconds until the next UTC midnight, when the daily cap starts again.
std::int64_t SecondsToNextDay(std::int64_t unixNow) {
  const std::int64_t intoDay = ((unixNow % kDay) + kDay) % kDay;
  return kDay - intoDay;
}

struct Sink {
  explicit Sink(Database& database, int keepDays) : store(database), retention(store, keepDays) {}
  EventStore store;
  EventRetention retention;
};
}  // namespace

void AnalyticsRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.database == nullptr) return;
  auto sink = std::make_shared<Sink>(*context.database, context.settings.eventRetentionDays);
  const ServerContext* ctx = &context;
  routes.Add("POST", "/events",
             [sink, ctx](const HttpRequest& req, HttpResponse& res) {
               const std::int64_t now = ctx->unixNow();
               sink->retention.Tick(now);
               EventBatch::Result batch =
                   EventBatch::Parse(req.body, now, ctx->settings.eventRetentionDays);
               if (!batch.error.empty()) {
                 SetJsonReply(res, 400, {{"error", batch.error}});
                 return;
               }
               if (!sink->store.Insert(batch.events, ClientRateLimiter::ClientOf(req),
                                       EventBatch::UtcDay(now), ctx->settings.eventsPerDay)) {
                 res.SetHeader("Retry-After", std::to_string(SecondsToNextDay(now)));
                 SetJsonReply(res, 429, {{"error", "daily event limit of this client reached"}});
                 return;
               }
               SetJsonReply(res, 200, {{"stored", batch.events.size()}});
             },
             {EventBatch::kMaxBodyBytes});
}

}  // namespace marbleth
