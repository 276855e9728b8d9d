#include "server/invites/InviteRoutes.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "server/DailyQuota.h"
#include "server/DeviceCheck.h"
#include "server/IdentityFormat.h"
#include "server/JsonBody.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/WriteLimits.h"
#include "server/invites/Invitations.h"
#include "server/links/ClientRateLimiter.h"

namespace marbleth {

namespace {
using Json = nlohmann::json;
constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::size_t kMaxUdidsPerCall = 1000;
constexpr const char* kAlreadyInvited = "this device has already joined an inviter";

void ReplyDocument(HttpResponse& res, const Json& document) {
  SetNoStore(res);
  res.status = 200;
  res.SetContent(DocumentStore::ToText(document), "application/json");
}

// The device's own document naming `inviter`, or nothing when it names an
// inviter already (a device is invited once).
std::optional<Json> WithInviter(const std::optional<Json>& current, const std::string& inviter) {
  Json document = current.value_or(Json{{"invitees", Json::array()}});
  if (!document.is_object() || document.contains("referred_by")) return std::nullopt;
  document["referred_by"] = inviter;
  return document;
}

// Works on a copy and returns it only if at least one flag changed. Ids that match no invitee are
// ignored, so a device cannot add invitees this way.
std::optional<Json> WithRewarded(const std::optional<Json>& current,
                                 const std::set<std::string>& udids) {
  if (!current) return std::nullopt;
  Json document = *current;
  auto invitees = document.find("invitees");
  if (invitees == document.end() || !invitees->is_array()) return std::nullopt;
  bool changed = false;
  for (Json& entry : *invitees) {
    if (!entry.is_object()) continue;
    auto udid = entry.find("udid");
    if (udid == entry.end() || !udid->is_string() || udids.count(udid->get<std::string>()) == 0) {
      continue;
    }
    if (entry.value("is_rewarded", false) != true) {
      entry["is_rewarded"] = true;
      changed = true;
    }
  }
  if (!changed) return std::nullopt;
  return document;
}

void ReadOwn(Storage& storage, const HttpRequest& req, HttpResponse& res) {
  auto self = DeviceCheck::Authenticate(storage.Devices(), req, res);
  if (!self) return;
  auto document = storage.Documents().Get(InviteRoutes::kCollection, *self);
  // A device nobody has invited yet and that invited nobody is the usual
  // case, not an error: it reads as an empty list of invitees.
  ReplyDocument(res, document.value_or(Json{{"invitees", Json::array()}}));
}

void Refuse(HttpResponse& res, int status, const std::string& why) {
  SetJsonReply(res, status, {{"error", why}});
}

void Join(Storage& storage, DailyQuota& joins, const ServerContext& ctx, const HttpRequest& req,
          HttpResponse& res) {
  auto self = DeviceCheck::Authenticate(storage.Devices(), req, res);
  if (!self) return;
  auto body = JsonBody::ParseObject(req, res, {"inviter"});
  if (!body) return;
  auto inviter = body->find("inviter");
  if (inviter == body->end() || !inviter->is_string() ||
      !IdentityFormat::IsValidId(inviter->get<std::string>())) {
    return Refuse(res, 400, IdentityFormat::IdRule("inviter"));
  }
  const std::string inviterId = inviter->get<std::string>();
  if (inviterId == *self) return Refuse(res, 400, "a device cannot invite itself");
  if (!storage.Devices().IsBound(inviterId)) {
    return Refuse(res, 404, "the inviter is not a registered device");
  }
  if (!Invitations::InviterOf(storage, *self).empty()) {
    return Refuse(res, 409, kAlreadyInvited);
  }
  const std::int64_t now = ctx.unixNow();
  if (!joins.Take(WriteLimits::AddressKey(ClientRateLimiter::ClientOf(req)), now)) {
    res.SetHeader("Retry-After", std::to_string(DailyQuota::SecondsToNextDay(now)));
    return Refuse(res, 429,
                  "this address has joined " + std::to_string(ctx.settings.joinsPerDay) +
                      " invitations today; try again tomorrow");
  }
  auto stored = storage.Documents().Update(
      InviteRoutes::kCollection, *self,
      [&](const std::optional<Json>& current) { return WithInviter(current, inviterId); });
  if (!stored || stored->value("referred_by", Json()) != inviterId) {
    return Refuse(res, 409, kAlreadyInvited);  // a racing join got there first
  }
  // A device that played before it joined counts at once; otherwise its
  // first score or backup counts it.
  if (storage.Devices().HasPlayed(*self)) Invitations::Credit(storage, inviterId, *self);
  SetJsonReply(res, 200, {{"referred_by", inviterId}});
}

void MarkRewarded(Storage& storage, const HttpRequest& req, HttpResponse& res) {
  auto self = DeviceCheck::Authenticate(storage.Devices(), req, res);
  if (!self) return;
  auto body = JsonBody::ParseObject(req, res, {"udids"});
  if (!body) return;
  auto list = body->find("udids");
  if (list == body->end() || !list->is_array() || list->size() > kMaxUdidsPerCall ||
      !std::all_of(list->begin(), list->end(), [](const Json& v) { return v.is_string(); })) {
    SetJsonReply(res, 400, {{"error", "udids must be a list of at most 1000 device ids"}});
    return;
  }
  std::set<std::string> udids;
  for (const Json& v : *list) udids.insert(v.get<std::string>());
  if (!std::all_of(udids.begin(), udids.end(), IdentityFormat::IsValidId)) {
    SetJsonReply(res, 400, {{"error", IdentityFormat::IdRule("each of udids")}});
    return;
  }
  DocumentStore& documents = storage.Documents();
  if (!documents.Get(InviteRoutes::kCollection, *self)) {
    SetJsonReply(res, 404, {{"error", "no invitation document"}});
    return;
  }
  auto stored = documents.Update(
      InviteRoutes::kCollection, *self,
      [&](const std::optional<Json>& current) { return WithRewarded(current, udids); });
  ReplyDocument(res, stored.value_or(Json::object()));
}
}  // namespace

void InviteRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.storage == nullptr) return;
  Storage* storage = context.storage;
  const ServerContext* ctx = &context;
  auto joins = std::make_shared<DailyQuota>(context.settings.joinsPerDay);
  routes.Add("GET", "/invites/me",
             [storage](const HttpRequest& req, HttpResponse& res) { ReadOwn(*storage, req, res); });
  routes.Add("POST", "/invites/join",
             [storage, joins, ctx](const HttpRequest& req, HttpResponse& res) {
               Join(*storage, *joins, *ctx, req, res);
             },
             {kMaxBody});
  routes.Add(
      "POST", "/invites/rewarded",
      [storage](const HttpRequest& req, HttpResponse& res) { MarkRewarded(*storage, req, res); },
      {kMaxBody});
}

}  // namespace marbleth
