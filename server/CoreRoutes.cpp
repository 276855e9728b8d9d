#include "server/CoreRoutes.h"

#include <string>

#include "server/JsonReply.h"
#include "server/LegalPages.h"
#include "server/Routes.h"
#include "server/ServerContext.h"

#ifndef MARBLETH_VERSION
#define MARBLETH_VERSION "0.0.0"
#endif

namespace marbleth {

namespace {

void SetText(httplib::Response& res, const std::string& text) {
  SetNoStore(res);
  res.set_content(text, "text/plain; charset=utf-8");
}

void SetPage(httplib::Response& res, const std::string& html) {
  res.set_header("Cache-Control", "public, max-age=3600");
  res.set_content(html, "text/html; charset=utf-8");
}

nlohmann::ordered_json Health(const ServerContext& context, bool storageOk) {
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
  const ServerContext* ctx = &context;

  routes.Add("GET", "/get_time", [ctx](const httplib::Request&, httplib::Response& res) {
    SetText(res, std::to_string(ctx->unixNow()));
  });

  routes.Add("GET", "/probe",
             [](const httplib::Request&, httplib::Response& res) { SetText(res, "ok"); });

  routes.Add("GET", "/country", [ctx](const httplib::Request& req, httplib::Response& res) {
    SetText(res, ctx->country.Resolve(req));
  });

  routes.Add("GET", "/health", [ctx](const httplib::Request&, httplib::Response& res) {
    bool storageOk = ctx->database != nullptr && ctx->database->Ping();
    SetNoStore(res);
    SetJsonReply(res, storageOk ? 200 : 503, Health(*ctx, storageOk));
  });

  routes.Add("GET", "/terms", [](const httplib::Request&, httplib::Response& res) {
    SetPage(res, LegalPages::Terms());
  });

  routes.Add("GET", "/privacy", [](const httplib::Request&, httplib::Response& res) {
    SetPage(res, LegalPages::Privacy());
  });
}

}  // namespace marbleth
