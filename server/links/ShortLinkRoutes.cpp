#include "server/links/ShortLinkRoutes.h"

#include <memory>
#include <string>

#include "server/IdentityFormat.h"
#include "server/JsonBody.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/links/ClientRateLimiter.h"
#include "server/links/ShortLinkStore.h"

namespace marbleth {

namespace {
constexpr int kLinksPerMinute = 20;
constexpr std::size_t kMaxBody = 1024;

struct ShortLinks {
  ShortLinks(Database& database, const ServerContext& context)
      : store(database), limiter(kLinksPerMinute, std::chrono::minutes(1)), ctx(&context) {}
  ShortLinkStore store;
  ClientRateLimiter limiter;
  const ServerContext* ctx;
};

void Create(ShortLinks& links, const HttpRequest& req, HttpResponse& res) {
  if (!links.limiter.Allow(ClientRateLimiter::ClientOf(req))) {
    res.SetHeader("Retry-After", "60");
    SetJsonReply(res, 429, {{"error", "too many links from this address; try again later"}});
    return;
  }
  auto body = JsonBody::ParseObject(req, res, {"udid"});
  if (!body) return;
  auto udid = body->find("udid");
  if (udid == body->end() || !udid->is_string() ||
      !IdentityFormat::IsValidId(udid->get<std::string>())) {
    SetJsonReply(res, 400, {{"error", IdentityFormat::IdRule("udid")}});
    return;
  }
  std::string token = links.store.TokenFor(udid->get<std::string>(), links.ctx->unixNow());
  SetNoStore(res);
  SetJsonReply(res, 200, {{"path", "/l/" + token}});
}

void Follow(ShortLinks& links, const HttpRequest& req, HttpResponse& res) {
  auto udid = links.store.Resolve(req.captures[1]);
  if (!udid) {
    SetJsonReply(res, 404, {{"error", "no such link"}});
    return;
  }
  // Ids hold only characters that need no escaping in a query.
  SetNoStore(res);
  res.status = 302;
  res.SetHeader("Location", "/?udid=" + *udid);
}
}  // namespace

void ShortLinkRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.database == nullptr) return;
  // The handlers hold shared pointers, so the store and the limiter live as long as either route.
  auto links = std::make_shared<ShortLinks>(*context.database, context);
  routes.Add("POST", "/links",
             [links](const HttpRequest& req, HttpResponse& res) { Create(*links, req, res); },
             {kMaxBody});
  routes.AddPattern("GET", "/l/([0-9a-f]{32})", [links](const HttpRequest& req, HttpResponse& res) {
    Follow(*links, req, res);
  });
}

}  // namespace marbleth
