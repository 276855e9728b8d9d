#include "server/DeviceCheck.h"

#include "server/IdentityFormat.h"
#include "server/JsonReply.h"
#include "server/http/HttpRequest.h"
#include "server/storage/DeviceIdentityStore.h"

namespace marbleth {

bool DeviceCheck::IsValidId(const std::string& id) {
  return IdentityFormat::IsValidId(id);
}

std::optional<std::pair<std::string, std::string>> DeviceCheck::ReadHeaders(const HttpRequest& req,
                                                                            HttpResponse& res) {
  std::string id = req.Header(kIdHeader);
  std::string secret = req.Header(kSecretHeader);
  if (id.empty() || secret.empty()) {
    SetJsonReply(res, 401, {{"error", "device identity required"}});
    return std::nullopt;
  }
  if (!IdentityFormat::IsValidId(id)) {
    SetJsonReply(
        res, 400,
        {{"error", IdentityFormat::IdRule(std::string("the device id (") + kIdHeader + ")")}});
    return std::nullopt;
  }
  if (!IdentityFormat::IsValidSecret(secret)) {
    SetJsonReply(res, 400, {{"error", IdentityFormat::SecretRule()}});
    return std::nullopt;
  }
  return std::make_pair(std::move(id), std::move(secret));
}

std::optional<std::string> DeviceCheck::Authenticate(DeviceIdentityStore& devices,
                                                     const HttpRequest& req, HttpResponse& res) {
  auto identity = ReadHeaders(req, res);
  if (!identity) return std::nullopt;
  const auto& [id, secret] = *identity;
  switch (devices.Verify(id, secret)) {
    case DeviceIdentityStore::Check::Unregistered:
      SetJsonReply(res, 403, {{"error", kNotRegistered}});
      return std::nullopt;
    case DeviceIdentityStore::Check::Mismatch:
      SetJsonReply(res, 403, {{"error", "device secret does not match"}});
      return std::nullopt;
    case DeviceIdentityStore::Check::Bound:
    case DeviceIdentityStore::Check::Matched:
      break;
  }
  return id;
}

}  // namespace marbleth
