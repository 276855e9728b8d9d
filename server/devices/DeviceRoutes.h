#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// A device's registration, the only write that binds a device id to a
// secret. The game registers at its first start, before its id appears in
// any link, leaderboard row or document, and every write route refuses an
// id no device registered (DeviceCheck):
//   POST /devices/register (headers X-Marbleth-Device-Id and
//        X-Marbleth-Device-Secret, no body) → 201 {"registered": true} for a
//        new id, 200 {"registered": true} again for the same id and secret
//        (a retry), 403 {"error": "device secret does not match"} for an id
//        registered with another secret; 400 / 401 as DeviceCheck.
// A new registration also makes the device's own invitation document.
class DeviceRoutes {
 public:
  static constexpr const char* kRegisterPath = "/devices/register";
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
