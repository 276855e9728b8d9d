#include "online/ClearedStorageRestore.h"

#include "content/BackupRestore.h"
#include "content/Log.h"
#include "online/BackupClient.h"

namespace marbleth {

void ClearedStorageRestore::Run(std::function<void(bool restored)> done) {
  BackupClient::RestoreFromCookie([done = std::move(done)](const nlohmann::ordered_json& backup,
                                                           BackupClient::Failure failure) {
    if (failure != BackupClient::Failure::None) {
      done(false);
      return;
    }
    const bool restored = BackupRestore::Apply(backup);
    if (restored) {
      Log::Info("The progress of this browser was restored from its backup");
    } else {
      Log::Error("The backup named by this browser's cookie does not load");
    }
    done(restored);
  });
}

}  // namespace marbleth
