#pragma once
#include <string>

namespace marbleth {

// Opens a web address or store page in the system browser.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace marbleth
