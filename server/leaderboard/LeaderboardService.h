#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "server/storage/DeviceIdentityStore.h"
#include "server/storage/LeaderboardStore.h"

namespace marbleth {

// What the route sends back: the HTTP status and a JSON body (always
// "application/json").
struct LeaderboardReply {
  int status = 200;
  std::string body;
};

struct LeaderboardServiceOptions {
  std::size_t topRows = 100;             // rows in a board reply
  std::size_t maxBodyBytes = 64 * 1024;  // larger bodies get 413
  std::size_t maxRequestsPerBatch = 32;  // later requests get an error element
  std::size_t maxMetadataBytes = 1024;   // larger metadata texts get an error element
  // Told about storage failures (the reply only says the store is
  // unavailable). Never given secrets. May be empty.
  std::function<void(const std::string& message)> logError;
  // Told, once per batch, the player id whose scores were stored. May be
  // empty; what it throws is logged, not answered.
  std::function<void(const std::string& playerId)> onScored;
};

// The leaderboard service behind `POST /`: one call per HTTP request.
//
// How the route calls it:
//   - cap the request body at `maxBodyBytes` (64 KiB by default) before
//     reading it; the service also answers 413 for a longer body;
//   - pass the raw body and the value of the request header
//     `X-Marbleth-Device-Secret` (kDeviceSecretHeader; "" when absent);
//   - send back `status` and `body` with Content-Type application/json.
// Handle blocks on the stores (run it on the worker pool, not an I/O
// thread); it keeps no state between calls, so any number of threads may
// call it at once. It throws nothing for any input.
//
// The body is the batch envelope { packageName, version, playerId,
// userType, countryCode, requests: [...] }. Each request gets one element
// in the reply array, in request order, carrying the request's `id` as
// sent (text or number): { id, data: {...} } on success, { id, errorId,
// message } on failure. Request types:
//   "updateLeaderboardQuiz"   type, userId, amount, metadata, leaderboardId,
//                             [country]: stores the latest score of the
//                             envelope's player when leaderboardId is the
//                             current period id; data { message:
//                             "score updated" | "wrong leaderboard id",
//                             leaderboardId: current id }
//   "getLeaderboardQuiz"      type, userId: the world board; data { result:
//                             [{ userId, amount, country, metadata }] best
//                             first, userResult: place from 0 or -1,
//                             leaderboardId }
//   "getLocalLeaderboardQuiz" type, userId, country: the same among the
//                             rows of that country
//   "getLeaderboardIdService" type, leaderboardId: data { message:
//                             "current leaderboard id" | "wrong leaderboard
//                             id", leaderboardId: current id }
// Scalars may come as JSON text ("11") or numbers (11). Type 10 is all
// time, 11 the week, 12 the month (LeaderboardPeriods gives their ids).
//
// Only the envelope's `playerId` can be written, and only with its device
// secret: the id must have been registered by its device
// (DeviceIdentityStore::Register), and scores need that secret. Player ids and secrets
// have IdentityFormat's shape. Body errors (not JSON, no `requests` array,
// a `playerId` of another shape) answer 400 with { error }.
class LeaderboardService {
 public:
  static constexpr const char* kDeviceSecretHeader = "X-Marbleth-Device-Secret";
  static constexpr std::size_t kMaxIdBytes = 128;  // request types and period ids
  static constexpr std::size_t kMaxCountryBytes = 16;

  using Clock = std::function<std::int64_t()>;  // Unix seconds, UTC

  // The stores outlive the service.
  LeaderboardService(LeaderboardStore& boards, DeviceIdentityStore& devices, Clock unixNow,
                     LeaderboardServiceOptions options = {});

  LeaderboardReply Handle(const std::string& body, const std::string& deviceSecret) const;

 private:
  class Batch;

  LeaderboardStore& boards_;
  DeviceIdentityStore& devices_;
  Clock unixNow_;
  LeaderboardServiceOptions options_;
};

}  // namespace marbleth
