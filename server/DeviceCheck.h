#pragma once
#include <optional>
#include <string>

namespace marbleth {

class DeviceIdentityStore;
struct HttpRequest;
struct HttpResponse;

// The device identity of a write: the headers X-Marbleth-Device-Id (the
// device id, `deviceUdid`) and X-Marbleth-Device-Secret (the secret the id
// is bound to on its first use). The secret is never logged or echoed.
class DeviceCheck {
 public:
  static constexpr const char* kIdHeader = "X-Marbleth-Device-Id";
  static constexpr const char* kSecretHeader = "X-Marbleth-Device-Secret";

  // The verified device id; otherwise nothing, with `res` set to the JSON
  // error: 401 when a header is missing, 400 when the id or the secret is
  // not of IdentityFormat's shape, 403 when the secret does not match the
  // id's.
  static std::optional<std::string> Authenticate(DeviceIdentityStore& devices,
                                                 const HttpRequest& req, HttpResponse& res);

  // IdentityFormat::IsValidId.
  static bool IsValidId(const std::string& id);
};

}  // namespace marbleth
