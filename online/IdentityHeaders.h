#pragma once
#include <string>

namespace marbleth {

struct HttpCall;

// The device's identity on a request to the game's own service: the
// headers X-Marbleth-Device-Id (the device id of GameHelper, else the
// platform's) and X-Marbleth-Device-Secret (DeviceIdentity). Without a
// secret only the id is sent, and the service refuses what needs both.
class IdentityHeaders {
 public:
  static constexpr const char* kDeviceIdHeader = "X-Marbleth-Device-Id";
  static constexpr const char* kDeviceSecretHeader = "X-Marbleth-Device-Secret";

  static void Add(HttpCall& request);
  // The id the headers name ("" when there is none).
  static std::string DeviceId();
};

}  // namespace marbleth
