#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// The narrow writes of the "inviteUsers" documents (one per device id:
// `referred_by` and `invitees` = [{"udid", "is_rewarded"}]). Every route
// needs the device identity headers (DeviceCheck) and touches only what
// that device may change:
//   GET  /invites/me                    → 200 the device's own document; 404 none
//   POST /invites/join {"inviter": ID}  → creates the own document as
//        {"referred_by": ID} (409 when the device has any document) and
//        appends {"udid": own id, "is_rewarded": false} to the inviter's
//        `invitees` (once)
//   POST /invites/rewarded {"udids": [ID, ...]} → sets `is_rewarded` on those
//        of the own invitees; never back to false; 404 without a document
class InviteRoutes {
 public:
  static constexpr const char* kCollection = "inviteUsers";
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
