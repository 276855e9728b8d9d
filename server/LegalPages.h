#pragma once
#include <string>

namespace marbleth {

// The game's terms of use and privacy policy as complete HTML pages (UTF-8),
// served at /terms and /privacy and linked from the game's first start.
class LegalPages {
 public:
  static const std::string& Terms();
  static const std::string& Privacy();
};

}  // namespace marbleth
