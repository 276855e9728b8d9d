#pragma once
#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace marbleth {

// Binds a player (device) id to the secret its device keeps: the first
// verified secret for an id becomes its secret for good, stored only as a
// SecretHash record. Safe to call from several threads at once; two first
// uses racing for one id bind exactly one of the secrets. Storage failures
// throw StorageError.
//
// A bound record never changes, so the records looked up are kept in
// memory (at most kMaxKeptRecords; past that all go and are read again):
// a returning device costs no storage round trip.
class DeviceIdentityStore {
 public:
  static constexpr std::size_t kMaxKeptRecords = 100000;

  enum class Check {
    Bound,     // first use of the id: `secret` is now its secret
    Matched,   // the id was bound to this secret before
    Mismatch,  // the id is bound to another secret: refuse the caller
  };

  virtual ~DeviceIdentityStore() = default;

  // Binds `playerId` to `secret` on its first use, or checks `secret`
  // against the bound one. Throws std::invalid_argument for an empty id or
  // secret.
  Check Verify(const std::string& playerId, const std::string& secret);

  // Whether the id has a secret bound to it.
  bool IsBound(const std::string& playerId) { return KnownRecord(playerId).has_value(); }

 protected:
  // Stores `record` for `playerId` unless it has one; returns the record
  // stored afterwards (the given one or the earlier one), as one step.
  virtual std::string BindIfAbsent(const std::string& playerId, const std::string& record) = 0;
  // The stored record, or nothing.
  virtual std::optional<std::string> Record(const std::string& playerId) = 0;

 private:
  // The record, from memory when it was looked up before.
  std::optional<std::string> KnownRecord(const std::string& playerId);
  void Keep(const std::string& playerId, const std::string& record);

  std::shared_mutex keptMutex_;
  std::unordered_map<std::string, std::string> kept_;  // guarded by keptMutex_
};

}  // namespace marbleth
