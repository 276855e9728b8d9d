#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// The service's always-on routes: GET /get_time (Unix seconds as decimal
// text), /probe (connectivity check), /country (two-letter code), /health
// (JSON status), /terms and /privacy (HTML pages).
class CoreRoutes {
 public:
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
