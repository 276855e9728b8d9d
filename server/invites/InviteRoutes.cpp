#include "server/invites/InviteRoutes.h"

#include <algorithm>
#include <set>
#include <string>

#include "server/DeviceCheck.h"
#include "server/IdentityFormat.h"
#include "server/JsonBody.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"

namespace marbleth {

namespace {
using Json = nlohmann::json;
constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::size_t kMaxUdidsPerCall = 1000;

void ReplyDocument(HttpResponse& res, const Json& document) {
  SetNoStore(res);
  res.status = 200;
  res.SetContent(DocumentStore::ToText(document), "application/json");
}

bool HasInvitee(const Json& invitees, const std::string& udid) {
  return std::any_of(invitees.begin(), invitees.end(), [&](const Json& entry) {
    return entry.is_object() && entry.value("udid", Json()) == udid;
  });
}

// The inviter's document with `udid` added to its invitees, or nothing when
// it is there already.
std::optional<Json> WithInvitee(const std::optional<Json>& current, const std::string& udid) {
  Json document = current.value_or(Json::object());
  Json& invitees = document["invitees"];
  if (!invitees.is_array()) invitees = Json::array();
  if (HasInvitee(invitees, udid)) return std::nullopt;
  invitees.push_back({{"udid", udid}, {"is_rewarded", false}});
  return document;
}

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

void Join(Storage& storage, const HttpRequest& req, HttpResponse& res) {
  auto self = DeviceCheck::Authenticate(storage.Devices(), req, res);
  if (!self) return;
  auto body = JsonBody::ParseObject(req, res, {"inviter"});
  if (!body) return;
  auto inviter = body->find("inviter");
  if (inviter == body->end() || !inviter->is_string() ||
      !IdentityFormat::IsValidId(inviter->get<std::string>())) {
    SetJsonReply(res, 400, {{"error", IdentityFormat::IdRule("inviter")}});
    return;
  }
  const std::string inviterId = inviter->get<std::string>();
  if (inviterId == *self) {
    SetJsonReply(res, 400, {{"error", "a device cannot invite itself"}});
    return;
  }
  DocumentStore& documents = storage.Documents();
  if (!documents.Create(InviteRoutes::kCollection, *self, {{"referred_by", inviterId}})) {
    SetJsonReply(res, 409, {{"error", "this device already has an invitation document"}});
    return;
  }
  const std::string selfId = *self;
  documents.Update(InviteRoutes::kCollection, inviterId, [&](const std::optional<Json>& current) {
    return WithInvitee(current, selfId);
  });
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
  routes.Add("GET", "/invites/me",
             [storage](const HttpRequest& req, HttpResponse& res) { ReadOwn(*storage, req, res); });
  routes.Add("POST", "/invites/join",
             [storage](const HttpRequest& req, HttpResponse& res) { Join(*storage, req, res); },
             {kMaxBody});
  routes.Add(
      "POST", "/invites/rewarded",
      [storage](const HttpRequest& req, HttpResponse& res) { MarkRewarded(*storage, req, res); },
      {kMaxBody});
}

}  // namespace marbleth
