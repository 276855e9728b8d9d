#include "server/DeviceCheck.h"

#include "server/IdentityFormat.h"
#include "server/JsonReply.h"
#include "server/http/HttpRequest.h"
#include "server/storage/DeviceIdentityStore.h"

namespace marbleth {

bool DeviceCheck::IsValidId(const std::string& id) {
  return IdentityFormat::IsValidId(id);
}

std::optional<std::string> DeviceCheck::Authenticate(DeviceIdentityStore& devices,
                                                     const HttpRequest& req, HttpResponse& res) {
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
  if (devices.Verify(id, secret) == DeviceIdentityStore::Check::Mismatch) {
    SetJsonReply(res, 403, {{"error", "device secret does not match"}});
    return std::nullopt;
  }
  return id;
}

}  // namespace marbleth
