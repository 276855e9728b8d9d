#pragma once
#include "platform/IArabicShaper.h"

namespace marbleth {

// The game's own shaper (presentation forms in display order): the page draws
// characters in string order with no shaping or reordering of its own.
class WebArabicShaper : public IArabicShaper {
 public:
  std::string Shape(const std::string& text) const override;
};

}  // namespace marbleth
