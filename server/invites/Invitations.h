#pragma once
#include <string>

namespace marbleth {

class Storage;

// How invitations are counted in the "inviteUsers" documents (one per
// device id: `referred_by` and `invitees` = [{"udid", "is_rewarded"}]).
// Each device's document is its own: made at its registration (or, for a
// device bound before registrations, at its first join), never by another
// device's write. An invitee's join only names its inviter in its own
// document; it is added to the inviter's `invitees` once its device has
// played (the server took its first score or backup), so ids that never
// play count for nobody.
class Invitations {
 public:
  static constexpr const char* kCollection = "inviteUsers";

  // The device's own document, made empty when it has none.
  static void OpenOwn(Storage& storage, const std::string& device);

  // Notes that `device` has played; its first play counts it for the
  // inviter its document names. Storage failures throw StorageError.
  static void CountPlayed(Storage& storage, const std::string& device);

  // Counts `invitee` in `inviter`'s `invitees` (once).
  static void Credit(Storage& storage, const std::string& inviter, const std::string& invitee);

  // The inviter named by the device's own document, or "".
  static std::string InviterOf(Storage& storage, const std::string& device);
};

}  // namespace marbleth
