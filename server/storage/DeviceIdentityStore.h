#pragma once
#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace marbleth {

// Binds a player (device) id to the secret its device keeps. Ids are
// public (they travel in invitation links and leaderboard rows), so only
// the device's own registration binds one: the first registered secret for
// an id becomes its secret for good, stored only as a SecretHash record,
// and writes are checked against it without ever binding. Safe to call
// from several threads at once; two registrations racing for one id bind
// exactly one of the secrets. Storage failures throw StorageError.
//
// Whether a device has played (the server has taken a score or a backup
// from it) is kept beside its record: only a device that has played counts
// as someone's invitee.
//
// A bound record never changes and a device never stops having played, so
// both are kept in memory once looked up (at most kMaxKeptRecords; past
// that all go and are read again): a returning device costs no storage
// round trip.
class DeviceIdentityStore {
 public:
  static constexpr std::size_t kMaxKeptRecords = 100000;

  enum class Check {
    Bound,         // registration of a new id: `secret` is now its secret
    Matched,       // the id was bound to this secret before
    Mismatch,      // the id is bound to another secret: refuse the caller
    Unregistered,  // no device registered the id: refuse the caller
  };

  virtual ~DeviceIdentityStore() = default;

  // The device's registration: binds `playerId` to `secret` when no secret
  // is bound to it yet (Bound), else checks `secret` against the bound one
  // (Matched or Mismatch). Throws std::invalid_argument for an empty id or
  // secret.
  Check Register(const std::string& playerId, const std::string& secret);

  // Checks `secret` against the id's bound one (Matched or Mismatch);
  // Unregistered when none is bound. Never binds. Throws
  // std::invalid_argument for an empty id or secret.
  Check Verify(const std::string& playerId, const std::string& secret);

  // Whether the id has a secret bound to it.
  bool IsBound(const std::string& playerId) { return KnownRecord(playerId).has_value(); }

  // Notes that a registered device has played. True only for the call that
  // noted it first (of any number racing), so what waits for a device's
  // first play happens once.
  bool MarkPlayed(const std::string& playerId);
  // Whether MarkPlayed was called for the id.
  bool HasPlayed(const std::string& playerId);

 protected:
  // Stores `record` for `playerId` unless it has one; returns the record
  // stored afterwards (the given one or the earlier one), as one step.
  virtual std::string BindIfAbsent(const std::string& playerId, const std::string& record) = 0;
  // The stored record, or nothing.
  virtual std::optional<std::string> Record(const std::string& playerId) = 0;
  // Sets the id's played mark; true when it was not set before, as one step.
  virtual bool SetPlayed(const std::string& playerId) = 0;
  // Whether the id's played mark is set.
  virtual bool PlayedMark(const std::string& playerId) = 0;

 private:
  // The record, from memory when it was looked up before.
  std::optional<std::string> KnownRecord(const std::string& playerId);
  void Keep(const std::string& playerId, const std::string& record);
  bool KnownPlayed(const std::string& playerId);
  void KeepPlayed(const std::string& playerId);

  std::shared_mutex keptMutex_;
  std::unordered_map<std::string, std::string> kept_;  // guarded by keptMutex_
  std::unordered_set<std::string> played_;             // guarded by keptMutex_
};

}  // namespace marbleth
