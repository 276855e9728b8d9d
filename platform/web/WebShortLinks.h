#pragma once
#include "platform/IShortLinks.h"

namespace marbleth {

// Links of the web build, made by the game's own service.
//
// MakeShortLink asks `POST /links {"udid": ID}` for the "udid" of the long
// address and answers "<service base><path>" (the path is "/l/<token>",
// which redirects to "/?udid=ID"). A long address without a "udid", a
// failed request or an answer without a path fails.
//
// Initialize delivers the address that opened the page through an
// invitation ("<page>?udid=ID") once, on the next frame, and takes the
// "udid" out of the address bar, so a reload does not deliver it again.
class WebShortLinks : public IShortLinks {
 public:
  static constexpr const char* kLinksPath = "/links";
  static constexpr double kTimeoutSeconds = 10.0;

  void Initialize(OpenedCallback onLinkOpened) override;
  void MakeShortLink(const std::string& longUrl, LinkCallback onDone) override;
};

}  // namespace marbleth
