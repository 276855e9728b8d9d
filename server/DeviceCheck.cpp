/*
 * Turns the two identity headers of a request into a checked device id, or into a finished error
 * reply that the caller only has to send. Presence and shape are tested before the store is asked,
 * so a malformed id never gets as far as Verify.
 */
#include "server/DeviceCheck.h"

#include "server/JsonReply.h"
#include "server/http/HttpRequest.h"
#include "server/storage/DeviceIdentityStore.h"

namespace marbleth {

namespace {
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxSecretLength = 256;
}  // namespace

bool DeviceCheck::IsValidId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> DeviceCheck::Authenticate(DeviceIdentityStore& devices,
                                                     const HttpRequest& req, HttpResponse& res) {
  std::string id = req.Header(kIdHeader);
  std::string secret = req.Header(kSecretHeader);
  if (id.empty() || secret.empty()) {
    SetJsonReply(res, 401, {{"error", "device identity required"}});
    return std::nullopt;
  }
  // The secret is limited in length only, not in characters: 256 bytes pass, 257 give 401.
  if (!IsValidId(id) || secret.size() > kMaxSecretLength) {
    SetJsonReply(res, 401, {{"error", "malformed device identity"}});
    return std::nullopt;
  }
  // Any result but Mismatch lets the request through, including that of an id bound just now.
  if (devices.Verify(id, secret) == DeviceIdentityStore::Check::Mismatch) {
    SetJsonReply(res, 403, {{"error", "device secret does not match"}});
    return std::nullopt;
  }
  return id;
}

}  // namespace marbleth
