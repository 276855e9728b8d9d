#include "server/storage/DeviceIdentityStore.h"

#include <mutex>
#include <stdexcept>

#include "server/storage/SecretHash.h"

namespace marbleth {

namespace {

void RequireIdentity(const std::string& playerId, const std::string& secret) {
  if (playerId.empty()) throw std::invalid_argument("device identity: empty player id");
  if (secret.empty()) throw std::invalid_argument("device identity: empty secret");
}

DeviceIdentityStore::Check Compare(const std::string& record, const std::string& secret) {
  return SecretHash::Matches(record, secret) ? DeviceIdentityStore::Check::Matched
                                             : DeviceIdentityStore::Check::Mismatch;
}

}  // namespace

DeviceIdentityStore::Check DeviceIdentityStore::Register(const std::string& playerId,
                                                         const std::string& secret) {
  RequireIdentity(playerId, secret);
  if (auto existing = KnownRecord(playerId)) return Compare(*existing, secret);
  std::string candidate = SecretHash::Make(secret);
  std::string stored = BindIfAbsent(playerId, candidate);
  if (!stored.empty()) Keep(playerId, stored);
  if (stored == candidate) return Check::Bound;
  // Another registration bound the id between our read and our write.
  return Compare(stored, secret);
}

DeviceIdentityStore::Check DeviceIdentityStore::Verify(const std::string& playerId,
                                                       const std::string& secret) {
  RequireIdentity(playerId, secret);
  auto existing = KnownRecord(playerId);
  if (!existing) return Check::Unregistered;
  return Compare(*existing, secret);
}

bool DeviceIdentityStore::MarkPlayed(const std::string& playerId) {
  if (KnownPlayed(playerId)) return false;
  const bool first = SetPlayed(playerId);
  KeepPlayed(playerId);
  return first;
}

bool DeviceIdentityStore::HasPlayed(const std::string& playerId) {
  if (KnownPlayed(playerId)) return true;
  if (!PlayedMark(playerId)) return false;
  KeepPlayed(playerId);
  return true;
}

std::optional<std::string> DeviceIdentityStore::KnownRecord(const std::string& playerId) {
  {
    // The lock ends with this block: Keep takes the same mutex exclusively, and a storage read
    // should not hold up other threads.
    std::shared_lock<std::shared_mutex> lock(keptMutex_);
    auto kept = kept_.find(playerId);
    if (kept != kept_.end()) return kept->second;
  }
  std::optional<std::string> record = Record(playerId);
  if (record) Keep(playerId, *record);
  return record;
}

void DeviceIdentityStore::Keep(const std::string& playerId, const std::string& record) {
  std::unique_lock<std::shared_mutex> lock(keptMutex_);
  if (kept_.size() >= kMaxKeptRecords) kept_.clear();
  // Two threads may keep the same id; emplace leaves the first entry, which is equal because bound
  // records never change.
  kept_.emplace(playerId, record);
}

bool DeviceIdentityStore::KnownPlayed(const std::string& playerId) {
  std::shared_lock<std::shared_mutex> lock(keptMutex_);
  return played_.count(playerId) != 0;
}

void DeviceIdentityStore::KeepPlayed(const std::string& playerId) {
  std::unique_lock<std::shared_mutex> lock(keptMutex_);
  if (played_.size() >= kMaxKeptRecords) played_.clear();
  played_.insert(playerId);
}

}  // namespace marbleth
