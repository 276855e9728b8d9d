#pragma once
#include <string>

namespace marbleth {

class IArabicShaper {
 public:
  virtual ~IArabicShaper() = default;
  // Shapes Arabic text for display (presentation forms, in display order).
  virtual std::string Shape(const std::string& text) const = 0;
};

}  // namespace marbleth
