#pragma once
#include <functional>
#include <map>
#include <string>

namespace marbleth {

// The push-messaging service: a device token, and messages (a text map)
// sent to this device. Messages arrive while the game runs and, for the
// ones sent while it was not running, at the next start; the service hands
// each message to the game once. Callbacks run on the main thread.
class IPushMessaging {
 public:
  using TokenCallback = std::function<void(const std::string& token)>;
  using MessageCallback = std::function<void(const std::map<std::string, std::string>& data)>;
  virtual ~IPushMessaging() = default;
  virtual void Initialize(TokenCallback onToken, MessageCallback onMessage) = 0;
  // The device token, or "" when there is none (yet) or the request failed.
  virtual void GetToken(TokenCallback onToken) = 0;
};

}  // namespace marbleth
