#pragma once
#include <string>

namespace marbleth {

// What the analytics sink accepts: the game's event names and parameter
// names, and parameter values (text of at most kMaxValueBytes; "count" a
// whole number in decimal).
class EventRules {
 public:
  static constexpr std::size_t kMaxValueBytes = 256;

  static bool IsKnownEvent(const std::string& name);
  static bool IsKnownParameter(const std::string& name);
  // Empty when `value` is allowed for parameter `name`; else why not.
  static std::string CheckValue(const std::string& name, const std::string& value);
};

}  // namespace marbleth
