/*
 * Decides whether a secret belongs to a player id, using a derived class for the storage itself.
 * Verify asks KnownRecord, which tries memory before storage, and binds a new record only when
 * neither has one. Keep fills the memory from both paths.
 */
#include "server/storage/DeviceIdentityStore.h"

#include <mutex>
#include <stdexcept>

#include "server/storage/SecretHash.h"

namespace marbleth {

DeviceIdentityStore::Check DeviceIdentityStore::Verify(const std::string& playerId,
                                                       const std::string& secret) {
  if (playerId.empty()) throw std::invalid_argument("device identity: empty player id");
  if (secret.empty()) throw std::invalid_argument("device identity: empty secret");

  if (auto existing = KnownRecord(playerId)) {
    return SecretHash::Matches(*existing, secret) ? Check::Matched : Check::Mismatch;
  }
  std::string candidate = SecretHash::Make(secret);
  std::string stored = BindIfAbsent(playerId, candidate);
  if (!stored.empty()) Keep(playerId, stored);
  if (stored == candidate) return Check::Bound;
  // Another request bound the id between our read and our write.
  return SecretHash::Matches(stored, secret) ? Check::Matched : Check::Mismatch;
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

}  // namespace marbleth
