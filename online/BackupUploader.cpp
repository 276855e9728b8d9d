/*
 * Keeps the newest saved records as one pending upload body and sends it when the interval, the
 * identity and any running request allow. Saves arrive through the SaveManager hook, Update
 * retries each frame while something is pending, and Finish handles the outcome. UploadNow enters
 * the same path by saving with force_ set.
 */
#include "online/BackupUploader.h"

#include "content/GameData.h"
#include "online/BackupClient.h"
#include "platform/Engine.h"
#include "platform/IClock.h"
#include "platform/Node.h"
#include "platform/Platform.h"

namespace marbleth {

// Repeats OnDestroy for an object deleted without it. The test keeps a duplicate copy from
// unhooking the live one.
BackupUploader::~BackupUploader() {
  if (instance == this) {
    instance = nullptr;
    SaveManager::onRecordsSaved = nullptr;
  }
}

void BackupUploader::Awake() {
  if (!ClaimInstance(instance)) return;
  Engine::Get().DontDestroyOnLoad(node());
  SaveManager::onRecordsSaved = [](const SaveManager::SavedRecords& records) {
    if (instance) instance->OnRecordsSaved(records);
  };
}

void BackupUploader::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
    SaveManager::onRecordsSaved = nullptr;
  }
}

std::int64_t BackupUploader::Now() {
  const IClock* clock = Platform::Get().clock;
  return clock ? clock->NowUnixSeconds() : 0;
}

void BackupUploader::Update(float /*dt*/) {
  if (pending_) TrySend();
}

void BackupUploader::OnRecordsSaved(const SaveManager::SavedRecords& records) {
  // Nothing leaves the device before the player has accepted the terms and
  // has a game (the first start's records).
  const GameData& data = GameData::Instance();
  if (data.isFirstEnter && data.levelsDataBase.empty()) return;
  std::optional<std::string> body = BackupClient::BodyOf(records);
  if (!body) return;
  // Replaces an older body that has not gone out yet, so a backlog never builds up.
  pending_ = std::move(body);
  TrySend();
}

void BackupUploader::UploadNow(std::function<void(bool ok)> done) {
  SaveManager* saves = SaveManager::Instance();
  if (!saves || !BackupClient::HasIdentity()) {
    Engine::Get().Post([done = std::move(done)] { done(false); });
    return;
  }
  waiting_.push_back(std::move(done));
  // Set before SaveData, because the save leads into TrySend, which would otherwise apply the
  // interval.
  force_ = true;
  saves->SaveData();  // comes back through OnRecordsSaved
  if (!pending_ && !inFlight_) {
    force_ = false;
    Finish(false, "", std::move(waiting_));
    waiting_.clear();
  }
}

void BackupUploader::TrySend() {
  if (!pending_ || inFlight_) return;
  if (!BackupClient::HasIdentity()) return;
  const std::int64_t now = Now();
  // After an attempt at 1000 the next is allowed at 1060. lastAttempt_ starts at half the lowest
  // value, so the first attempt passes without the subtraction overflowing.
  if (!force_ && now - lastAttempt_ < kMinIntervalSeconds) return;
  force_ = false;
  inFlight_ = true;
  lastAttempt_ = now;
  std::string body = std::move(*pending_);
  pending_.reset();
  // Callbacks leave with the upload they belong to; those added while it runs wait for the next
  // one.
  std::vector<std::function<void(bool)>> waiting = std::move(waiting_);
  waiting_.clear();
  const NodeHandle self = node()->Handle();
  BackupClient::Upload(body, [self, this, body, waiting](bool ok) mutable {
    // The node may be destroyed before the reply comes, so the handle is tested before any member
    // is touched.
    if (self.Get() == nullptr) return;
    Finish(ok, std::move(body), std::move(waiting));
  });
}

void BackupUploader::Finish(bool ok, std::string body,
                            std::vector<std::function<void(bool)>> waiting) {
  // Cleared first, since TrySend does nothing while a request is marked as running.
  inFlight_ = false;
  // Kept for the next try unless newer records came meanwhile.
  if (!ok && !body.empty() && !pending_) pending_ = std::move(body);
  // A forced upload asked for while this one ran goes out at once.
  if (force_) TrySend();
  for (auto& done : waiting) done(ok);
}

}  // namespace marbleth
