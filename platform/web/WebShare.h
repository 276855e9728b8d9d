#pragma once
#include "platform/IShare.h"

namespace marbleth {

// The browser's share sheet (navigator.share). Browsers without one answer
// false to HasShareSheet(); the game then copies the text itself. A sheet
// that fails for another reason than the player closing it falls back to
// the clipboard.
class WebShare : public IShare {
 public:
  void ShareText(const std::string& subject, const std::string& text) override;
  bool HasShareSheet() const override;
};

}  // namespace marbleth
