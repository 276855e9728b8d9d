#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// Backups of the game's records and transfer codes to move them to another
// device. Writes carry the device identity headers (DeviceCheck).
//   PUT|POST /backup {"game_data": {...}, "firestore_data": {...}}
//       → 200 {"stored": true, "updated": unix}; the device's previous
//         backup is replaced, and the restore cookie set or renewed. A body that is not a backup
//         (BackupBody) gets 400 and the previous backup stays; past 8 MiB 413.
//   POST /backup/code (no body)
//       → 200 {"code": "ABCD2345", "expires": unix}: a code for the
//         device's backup, valid 24 hours and for one use; the device's
//         earlier code stops working. 404 when the device has no backup.
//   POST /backup/redeem {"code": "ABCD2345"} (no identity needed: the code
//       is the key) → 200 with the backup body as stored; 400 for a text
//       that cannot be a code, 404 for an unknown code, 410 for an expired
//       or used one; 429 past 10 tries a minute from one client address
//       (behind a --trusted-proxy: the address it forwards).
//   POST /backup/restore (no identity, no body; the cookie RestoreCookie
//       sets on every stored backup is the key) → 200 with the backup its
//       token names, and a new token in its place (the old one stops
//       working); 204 (nothing to restore) without the cookie, or for an
//       unknown, used or expired token or a backup that is gone (the cookie
//       is removed then).
// Codes, secrets and bodies never reach the log (codes travel in bodies
// only, never in a path).
class BackupRoutes {
 public:
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
