/*
 * Takes text for the clipboard; reading it back is not offered.
 */
#pragma once
#include <string>

namespace marbleth {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace marbleth
