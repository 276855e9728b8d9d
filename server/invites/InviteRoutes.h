#pragma once
#include "server/invites/Invitations.h"

namespace marbleth {

class Routes;
struct ServerContext;

// The narrow writes of the "inviteUsers" documents (Invitations). Every
// route needs a registered device's identity headers (DeviceCheck) and
// touches only what that device may change:
//   GET  /invites/me                    → 200 the device's own document
//        ({"invitees": []} when it has none)
//   POST /invites/join {"inviter": ID}  → sets `referred_by` in the own
//        document: 404 when no device registered ID, 409 when the device
//        joined an inviter before, 429 with Retry-After past --joins-per-day
//        joins from its client address today. The inviter counts it among
//        its `invitees` ({"udid", "is_rewarded": false}) once it has played.
//   POST /invites/rewarded {"udids": [ID, ...]} → sets `is_rewarded` on those
//        of the own invitees; never back to false; 404 without a document
class InviteRoutes {
 public:
  static constexpr const char* kCollection = Invitations::kCollection;
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
