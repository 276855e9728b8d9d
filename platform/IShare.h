#pragma once
#include <string>

namespace marbleth {

// The system share sheet.
class IShare {
 public:
  virtual ~IShare() = default;
  // Opens the sheet with the text; only meaningful when HasShareSheet().
  virtual void ShareText(const std::string& subject, const std::string& text) = 0;
  // Whether this device has a share sheet at all. Without one, callers put
  // the text on the clipboard and say so on screen.
  virtual bool HasShareSheet() const { return true; }
};

}  // namespace marbleth
