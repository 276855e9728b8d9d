#include "server/invites/Invitations.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "server/storage/Storage.h"

namespace marbleth {

namespace {
using Json = nlohmann::json;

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
}  // namespace

void Invitations::OpenOwn(Storage& storage, const std::string& device) {
  storage.Documents().Create(kCollection, device, Json{{"invitees", Json::array()}});
}

void Invitations::CountPlayed(Storage& storage, const std::string& device) {
  if (!storage.Devices().MarkPlayed(device)) return;
  const std::string inviter = InviterOf(storage, device);
  if (!inviter.empty()) Credit(storage, inviter, device);
}

void Invitations::Credit(Storage& storage, const std::string& inviter, const std::string& invitee) {
  storage.Documents().Update(kCollection, inviter, [&](const std::optional<Json>& current) {
    return WithInvitee(current, invitee);
  });
}

std::string Invitations::InviterOf(Storage& storage, const std::string& device) {
  auto own = storage.Documents().Get(kCollection, device);
  if (!own || !own->is_object()) return {};
  auto referred = own->find("referred_by");
  if (referred == own->end() || !referred->is_string()) return {};
  return referred->get<std::string>();
}

}  // namespace marbleth
