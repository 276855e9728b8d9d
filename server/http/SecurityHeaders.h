#pragma once
#include <string>
#include <vector>

#include "server/http/HttpResponse.h"

namespace marbleth {

// The headers every reply carries so that a browser runs only the game's
// own code on its pages: a Content-Security-Policy, X-Content-Type-Options:
// nosniff, and a Referrer-Policy that sends no address (invitation links
// carry a device id in their query) to other sites.
//
// The game's pages get a policy that allows what the game loads: its own
// scripts and the WebAssembly they compile, its own styles, pictures and
// sounds, requests and event streams to its own origin, the advert
// creatives it frames, and its service worker. Script-free pages with
// their own inline style (the advert creatives under /ads/, the legal
// pages, which set kDocumentPolicy themselves) get kDocumentPolicy. A
// handler that sets a policy keeps it. Every policy ends with
// frame-ancestors: the game's own origin (it frames its creatives) and the
// origins of the `frameAncestors` setting (game portals that embed it).
class SecurityHeaders {
 public:
  static constexpr const char* kPolicyHeader = "Content-Security-Policy";
  static constexpr const char* kGamePolicy =
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
      "img-src 'self' data:; object-src 'none'; base-uri 'none'; form-action 'self'";
  static constexpr const char* kDocumentPolicy =
      "default-src 'none'; img-src 'self' data:; style-src 'unsafe-inline'; base-uri 'none'; "
      "form-action 'none'";
  static constexpr const char* kReferrerPolicy = "same-origin";

  explicit SecurityHeaders(const std::vector<std::string>& frameAncestors = {});

  // An origin a page may be framed by: "https://host" or "http://host",
  // with an optional port and an optional leading "*." on the host.
  static bool IsFrameAncestor(const std::string& origin);

  // Adds the headers to the reply for `path`.
  void Apply(const std::string& path, HttpResponse& res) const;

 private:
  std::string frameAncestors_;  // the directive, "frame-ancestors 'self' ..."
};

}  // namespace marbleth
