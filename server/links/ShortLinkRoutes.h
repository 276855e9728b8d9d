#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// Invitation short links:
//   POST /links {"udid": ID}  → 200 {"path": "/l/<token>"} (the same path
//                               for the same id); 429 past 20 per minute
//                               from one client address (behind a
//                               --trusted-proxy: the address it forwards).
//   GET /l/<token>            → 302 to "/?udid=ID"; 404 for an unknown token.
// The target is always the game's own page.
class ShortLinkRoutes {
 public:
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
