#include "server/CoreRoutes.h"

#include <string>

#include "server/JsonReply.h"
#include "server/LegalPages.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/http/SecurityHeaders.h"

#ifndef MARBLETH_VERSION
// Used only when the build does not define a version; /health reports it.
#define MARBLETH_VERSION "0.0.0"
#endif

namespace marbleth {

namespace {

void SetText(HttpResponse& res, const std::string& text) {
  SetNoStore(res);
  res.SetContent(text, "text/plain; charset=utf-8");
}

// The legal pages run no script and carry their own small style.
void SetPage(HttpResponse& res, const std::string& html) {
  res.SetHeader("Cache-Control", "public, max-age=3600");
  res.SetHeader(SecurityHeaders::kPolicyHeader, SecurityHeaders::kDocumentPolicy);
  res.SetContent(html, "text/html; charset=utf-8");
}

nlohmann::ordered_json Health(const ServerContext& context, bool storageOk) {
  // The steady clock does not jump when the system time is set, so uptime never runs backwards.
  auto uptime = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                 context.startedAt);
  return {
      {"status", storageOk ? "ok" : "unavailable"},
      {"version", MARBLETH_VERSION},
      {"uptimeSeconds", uptime.count()},
      {"storage", "sqlite"},
  };
}

}  // namespace

void CoreRoutes::Register(Routes& routes, const ServerContext& context) {
  // The handlers keep this pointer, so the context must outlive the routes.
  const ServerContext* ctx = &context;
  // Answered from memory: no need to leave the network thread.
  const RouteOptions inMemory{0, RunOn::NetworkThread};

  routes.Add(
      "GET", "/get_time",
      [ctx](const HttpRequest&, HttpResponse& res) {
        SetText(res, std::to_string(ctx->unixNow()));
      },
      inMemory);

  routes.Add(
      "GET", "/probe", [](const HttpRequest&, HttpResponse& res) { SetText(res, "ok"); }, inMemory);

  routes.Add(
      "GET", "/country",
      [ctx](const HttpRequest& req, HttpResponse& res) { SetText(res, ctx->country.Resolve(req)); },
      inMemory);

  // Pings the database: on the worker pool.
  routes.Add("GET", "/health", [ctx](const HttpRequest&, HttpResponse& res) {
    // A missing database counts as unavailable, just like a failed ping. The 503 lets a monitor
    // judge by the status alone, without reading the JSON.
    bool storageOk = ctx->database != nullptr && ctx->database->Ping();
    SetNoStore(res);
    SetJsonReply(res, storageOk ? 200 : 503, Health(*ctx, storageOk));
  });

  routes.Add(
      "GET", "/terms",
      [](const HttpRequest&, HttpResponse& res) { SetPage(res, LegalPages::Terms()); }, inMemory);

  routes.Add(
      "GET", "/privacy",
      [](const HttpRequest&, HttpResponse& res) { SetPage(res, LegalPages::Privacy()); }, inMemory);
}

}  // namespace marbleth
