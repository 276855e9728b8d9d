#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marbleth {

class Database;

// One coins or hints grant waiting for a device.
struct PushMessage {
  std::int64_t id = 0;  // increasing; the client acknowledges by it
  std::string deviceId;
  std::string type;  // "coins" or "hints"
  std::int64_t amount = 0;
};

// Push tokens and the messages kept for them until acknowledged, in the
// server's SQLite file (tables push_devices and push_messages). A token is
// 256 random bits made by the server; only its SHA-256 is stored, so the
// file alone cannot be used to read anyone's messages. Messages are kept
// per device, so a new token for a device keeps what waits for it.
// Thread-safe (it uses the Database lock); another process may write the
// same file (the operator command).
class PushStore {
 public:
  static constexpr std::int64_t kMaxAmount = 1'000'000;

  explicit PushStore(Database& database);

  // Makes a new token for `deviceId` (replacing its earlier one) and returns it.
  std::string Register(const std::string& deviceId, std::int64_t unixNow);
  // The device a token belongs to, or nothing.
  std::optional<std::string> DeviceFor(const std::string& token);

  // Queues a message for the device of `token`; false for an unknown token.
  bool SendTo(const std::string& token, const std::string& type, std::int64_t amount,
              std::int64_t unixNow);
  // Queues one message for every registered device; returns how many.
  std::int64_t SendToAll(const std::string& type, std::int64_t amount, std::int64_t unixNow);

  // What waits for `deviceId`, oldest first, at most `limit`.
  std::vector<PushMessage> Pending(const std::string& deviceId, int limit = 1000);
  // Every message with an id above `afterId`, oldest first, at most `limit`.
  std::vector<PushMessage> After(std::int64_t afterId, int limit = 1000);
  // The highest message id so far (0 when none).
  std::int64_t LastId();
  // Removes the device's messages among `ids`; returns how many went.
  std::int64_t Acknowledge(const std::string& deviceId, const std::vector<std::int64_t>& ids);

  static bool IsValidType(const std::string& type) { return type == "coins" || type == "hints"; }

 private:
  Database& database_;
};

}  // namespace marbleth
