#pragma once
#include "platform/IShare.h"

namespace marbleth {

// The system share sheet (navigator.share); where there is none, the text
// goes to the clipboard instead.
class WebShare : public IShare {
 public:
  void ShareText(const std::string& subject, const std::string& text) override;
};

}  // namespace marbleth
