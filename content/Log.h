#pragma once
#include <string>

namespace marbleth {

// Diagnostic lines of the game, written to the standard error stream (the
// browser console in the web build). Nothing here is shown to the player.
class Log {
 public:
  static void Info(const std::string& message);
  static void Error(const std::string& message);
};

}  // namespace marbleth
