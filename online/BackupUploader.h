#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/SaveManager.h"
#include "platform/Behaviour.h"

namespace marbleth {

// Sends the device's records to the server as its backup whenever the save
// store writes them all (going to the background, quitting, prize points),
// at most once a minute: records saved sooner wait, newest first, and go
// out when the minute is up. A failed upload keeps its records for the next
// try a minute later, unless newer ones have come. A first start that has
// no game yet (terms not accepted) sends nothing. Nothing here waits: the
// request runs in the background and play goes on.
//
// One per run, on the long-lived objects; the first copy to wake becomes
// `instance` and hooks SaveManager::onRecordsSaved.
class BackupUploader : public Behaviour {
 public:
  static constexpr std::int64_t kMinIntervalSeconds = 60;
  static inline BackupUploader* instance = nullptr;

  ~BackupUploader() override;
  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;

  // What the save store wrote: kept as the next upload, sent when allowed.
  void OnRecordsSaved(const SaveManager::SavedRecords& records);
  // Saves every record now and uploads them without waiting for the minute
  // (a transfer code must lead to the newest progress); `done` gets whether
  // the server took them.
  void UploadNow(std::function<void(bool ok)> done);

  bool HasPending() const { return pending_.has_value(); }
  bool InFlight() const { return inFlight_; }

 private:
  static std::int64_t Now();
  void TrySend();
  void Finish(bool ok, std::string body, std::vector<std::function<void(bool)>> waiting);

  std::optional<std::string> pending_;
  bool inFlight_ = false;
  bool force_ = false;
  std::int64_t lastAttempt_ = std::numeric_limits<std::int64_t>::min() / 2;
  std::vector<std::function<void(bool)>> waiting_;
};

}  // namespace marbleth
