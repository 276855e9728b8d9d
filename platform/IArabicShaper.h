#pragma once
#include <string>

namespace marbleth {

// A platform whose text drawing shapes Arabic on its own installs one; the
// page and the headless platform have none, and the game then shapes with
// its own shaper.
class IArabicShaper {
 public:
  virtual ~IArabicShaper() = default;
  // Shapes Arabic text for display (presentation forms, in display order).
  virtual std::string Shape(const std::string& text) const = 0;
};

}  // namespace marbleth
