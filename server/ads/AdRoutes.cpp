#include "server/ads/AdRoutes.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "server/DeviceCheck.h"
#include "server/IdentityFormat.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/ads/AdCatalog.h"
#include "server/ads/AdCounts.h"

namespace marbleth {

namespace {

using Json = nlohmann::ordered_json;

void ReplyError(HttpResponse& res, int status, const std::string& message) {
  SetNoStore(res);
  SetJsonReply(res, status, Json{{"error", message}});
}

// A generator of its own for each request, so concurrent requests share no
// state and each draw is independent.
std::mt19937_64 RequestRandom() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

// Whether this request gets an advert: always at 1, never at 0.
bool Fills(double fillRate, std::mt19937_64& random) {
  if (fillRate >= 1.0) return true;
  if (fillRate <= 0.0) return false;
  // The draw lies in [0, 1), so a rate of 0.25 lets about a quarter of the requests through.
  return std::uniform_real_distribution<double>(0.0, 1.0)(random) < fillRate;
}

// The device a serve is bound to: the id the request names (no secret: the
// counts are statistics, and the serve id is what a client cannot make up).
std::optional<std::string> DeviceOf(const HttpRequest& req, HttpResponse& res) {
  std::string device = req.Header(DeviceCheck::kIdHeader);
  if (!DeviceCheck::IsValidId(device)) {
    ReplyError(
        res, 400,
        IdentityFormat::IdRule(std::string("the device id (") + DeviceCheck::kIdHeader + ")"));
    return std::nullopt;
  }
  return device;
}

void NextAd(const ServerContext& context, AdCounts& counts, const HttpRequest& req,
            HttpResponse& res) {
  const std::string kind = req.Query("kind").value_or("");
  if (!AdCatalog::IsKind(kind)) {
    ReplyError(res, 400, "kind must be \"rewarded\" or \"interstitial\"");
    return;
  }
  auto device = DeviceOf(req, res);
  if (!device) return;
  std::vector<HouseAd> candidates;
  for (auto& ad : AdCatalog::Load(context.settings.webDir)) {
    if (ad.kind == kind) candidates.push_back(std::move(ad));
  }
  std::mt19937_64 random = RequestRandom();
  SetNoStore(res);
  if (candidates.empty() || !Fills(context.settings.adFillRate, random)) {
    res.status = 204;
    return;
  }
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  const HouseAd& ad = candidates[pick(random)];
  SetJsonReply(res, 200,
               Json{{"id", ad.id},
                    {"kind", ad.kind},
                    {"creative", ad.creative},
                    {"seconds", ad.seconds},
                    {"paidMicros", counts.PaidMicros(ad.id)},
                    {"serve", counts.Serve(*device, ad.id, context.unixNow())}});
}

// A repeat is a 200 too, so that a client whose first answer was lost
// stops sending; the refusals are 4xx, which a client does not send again.
void ReplyServed(HttpResponse& res, AdCounts::Served served) {
  switch (served) {
    case AdCounts::Served::Counted:
    case AdCounts::Served::Repeat:
      SetNoStore(res);
      SetJsonReply(res, 200, Json{{"counted", served == AdCounts::Served::Counted}});
      return;
    case AdCounts::Served::Unknown:
      ReplyError(res, 404, "no advert was served under this serve id, or it has expired");
      return;
    case AdCounts::Served::OtherDevice:
      ReplyError(res, 403, "this serve id was given to another device");
      return;
    case AdCounts::Served::OtherAdvert:
      ReplyError(res, 409, "this serve id was given for another advert");
      return;
  }
}

void CountEvent(const ServerContext& context, AdCounts& counts, const HttpRequest& req,
                HttpResponse& res) {
  const Json body = Json::parse(req.body, nullptr, false);
  if (!body.is_object()) {
    ReplyError(res, 400, "the body must be a JSON object");
    return;
  }
  auto id = body.find("id");
  auto event = body.find("event");
  if (id == body.end() || !id->is_string() || !AdCatalog::IsAdId(id->get<std::string>())) {
    ReplyError(res, 400, "\"id\" must be an advert id");
    return;
  }
  if (event == body.end() || !event->is_string() ||
      (*event != "impression" && *event != "complete")) {
    ReplyError(res, 400, "\"event\" must be \"impression\" or \"complete\"");
    return;
  }
  auto serve = body.find("serve");
  if (serve == body.end() || !serve->is_string() ||
      !AdCounts::IsServeId(serve->get<std::string>())) {
    ReplyError(res, 400, "\"serve\" must be the serve id /ads/next gave with the advert");
    return;
  }
  auto device = DeviceOf(req, res);
  if (!device) return;
  const std::string ad = id->get<std::string>();
  if (!AdCatalog::Find(AdCatalog::Load(context.settings.webDir), ad)) {
    ReplyError(res, 404, "unknown advert");
    return;
  }
  const AdCounts::Event kind =
      *event == "impression" ? AdCounts::Event::Impression : AdCounts::Event::Completion;
  ReplyServed(res,
              counts.CountServed(serve->get<std::string>(), *device, ad, context.unixNow(), kind));
}

}  // namespace

void AdRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.database == nullptr) return;
  // Handlers keep a plain pointer to the context, so it must outlive the routes. The counts are
  // held by shared_ptr and live as long as either handler does.
  const ServerContext* ctx = &context;
  auto counts = std::make_shared<AdCounts>(*context.database);

  routes.Add("GET", "/ads/next", [ctx, counts](const HttpRequest& req, HttpResponse& res) {
    NextAd(*ctx, *counts, req, res);
  });
  routes.Add(
      "POST", "/ads/event",
      [ctx, counts](const HttpRequest& req, HttpResponse& res) {
        CountEvent(*ctx, *counts, req, res);
      },
      RouteOptions{kMaxEventBodyBytes, RunOn::WorkerPool});
}

}  // namespace marbleth
