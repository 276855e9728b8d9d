#pragma once
#include "platform/IShortLinks.h"

namespace marbleth {

// Links of the web build. A page address works as a link as it is, so a
// "short" link is the long address itself. When the page was opened through
// a link with a query (an invitation), that address is delivered once, on
// the frame after Initialize.
class WebShortLinks : public IShortLinks {
 public:
  void Initialize(OpenedCallback onLinkOpened) override;
  void MakeShortLink(const std::string& longUrl, LinkCallback onDone) override;
};

}  // namespace marbleth
