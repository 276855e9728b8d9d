/*
 * Writes each message as one line to std::cerr, errors with a prefix.
 */
#include "content/Log.h"

#include <iostream>

namespace marbleth {

void Log::Info(const std::string& message) {
  std::cerr << message << '\n';
}

void Log::Error(const std::string& message) {
  std::cerr << "error: " << message << '\n';
}

}  // namespace marbleth
