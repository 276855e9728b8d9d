#include "server/storage/DeviceIdentityStore.h"

#include <stdexcept>

#include "server/storage/SecretHash.h"

namespace marbleth {

DeviceIdentityStore::Check DeviceIdentityStore::Verify(const std::string& playerId,
                                                       const std::string& secret) {
  if (playerId.empty()) throw std::invalid_argument("device identity: empty player id");
  if (secret.empty()) throw std::invalid_argument("device identity: empty secret");

  if (auto existing = Record(playerId)) {
    return SecretHash::Matches(*existing, secret) ? Check::Matched : Check::Mismatch;
  }
  std::string candidate = SecretHash::Make(secret);
  std::string stored = BindIfAbsent(playerId, candidate);
  if (stored == candidate) return Check::Bound;
  // Another request bound the id between our read and our write.
  return SecretHash::Matches(stored, secret) ? Check::Matched : Check::Mismatch;
}

}  // namespace marbleth
