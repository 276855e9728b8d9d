#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace marbleth {

// Grants of coins and free hints sent by the game's operators as push
// messages. A message's data holds "type" ("coins" or "hints") and "data"
// (the amount as decimal text); each one adds to a counter here and asks
// the level map to open the collect pop-up, which pays both counters out
// and resets them. The counters live in memory only: a run that ends
// before the level map is shown again loses them.
//
// The device token is never kept or written to any log. Main thread only.
class PushMessageController {
 public:
  PushMessageController() = delete;

  static inline int32_t coins = 0;
  static inline int32_t hints = 0;

  // Once per run, from the start-up initialisation: registers the two
  // handlers with the platform's push service and the settings pop-up's
  // token copy.
  static void InitializeNotification();
  static void OnTokenReceived(const std::string& token);
  // One message; see the class comment. A message without data, without
  // "type", of another type, or whose "data" is not a whole number that
  // fits the counter changes nothing.
  static void OnMessageReceived(const std::map<std::string, std::string>& data);
  // Asks the push service for the device token and hands a non-empty one
  // to `done` (the settings pop-up copies it to the clipboard); nothing
  // while the device is offline or when the request fails.
  static void GetTokenAsync(std::function<void(const std::string& token)> done);
  // A whole decimal number of 0 to 2^31 - 1, with no sign or space.
  static std::optional<int32_t> ParseAmount(const std::string& text);
};

}  // namespace marbleth
