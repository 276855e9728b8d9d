#pragma once
#include "platform/IClipboard.h"

namespace marbleth {

// The system clipboard (navigator.clipboard, with the older copy command as
// a fallback for pages without clipboard access).
class WebClipboard : public IClipboard {
 public:
  void SetText(const std::string& text) override;
};

}  // namespace marbleth
