#pragma once
#include "platform/IUrlOpener.h"

namespace marbleth {

// Opens the address in a new browser tab.
class WebUrlOpener : public IUrlOpener {
 public:
  void OpenUrl(const std::string& url) override;
};

}  // namespace marbleth
