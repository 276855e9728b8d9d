#pragma once
#include <optional>
#include <string>
#include <utility>

namespace marbleth {

class DeviceIdentityStore;
struct HttpRequest;
struct HttpResponse;

// The device identity of a write: the headers X-Marbleth-Device-Id (the
// device id, `deviceUdid`) and X-Marbleth-Device-Secret (the secret the
// device registered the id with, POST /devices/register). The secret is
// never logged or echoed.
class DeviceCheck {
 public:
  static constexpr const char* kIdHeader = "X-Marbleth-Device-Id";
  static constexpr const char* kSecretHeader = "X-Marbleth-Device-Secret";

  // What a device that never registered is told, with 403.
  static constexpr const char* kNotRegistered = "device not registered";

  // The id and secret of the headers; otherwise nothing, with `res` set to
  // the JSON error: 401 when a header is missing, 400 when the id or the
  // secret is not of IdentityFormat's shape.
  static std::optional<std::pair<std::string, std::string>> ReadHeaders(const HttpRequest& req,
                                                                        HttpResponse& res);

  // The verified device id; otherwise nothing, with `res` set to the JSON
  // error: ReadHeaders' errors, 403 kNotRegistered when no device
  // registered the id, 403 when the secret does not match the id's.
  static std::optional<std::string> Authenticate(DeviceIdentityStore& devices,
                                                 const HttpRequest& req, HttpResponse& res);

  // IdentityFormat::IsValidId.
  static bool IsValidId(const std::string& id);
};

}  // namespace marbleth
