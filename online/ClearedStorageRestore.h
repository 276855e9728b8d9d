#pragma once
#include <functional>

namespace marbleth {

// Brings back the game of a browser whose stored files were cleared (by the
// player, or by the browser under storage pressure or after days without a
// visit) while its cookies stayed: the server's cookie names the backup of
// the device this browser was, and that backup replaces the fresh records
// as a transfer code's would. No cookie, no backup behind it, no server or
// a backup that does not load leave the records as they are.
class ClearedStorageRestore {
 public:
  // `done` gets whether the records were replaced; it runs on the main
  // thread, once, on a later frame.
  static void Run(std::function<void(bool restored)> done);
};

}  // namespace marbleth
