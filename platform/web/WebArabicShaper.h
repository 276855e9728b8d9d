#pragma once
#include "platform/IArabicShaper.h"

namespace marbleth {

// Text comes back unchanged: the page draws with fonts that join Arabic
// letters themselves.
class WebArabicShaper : public IArabicShaper {
 public:
  std::string Shape(const std::string& text) const override;
};

}  // namespace marbleth
