#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// Push messages (coins and hints grants) for devices:
//   POST /push/register             device identity → 200 {"token": T}
//   GET  /push/stream?token=T       event stream; event "push", data
//                                   {"id", "type", "data"}; what waits first
//   GET  /push/pending              header X-Marbleth-Push-Token: T →
//                                   200 {"messages": [{"id","type","data"}]}
//   POST /push/ack {"ids": [N...]}  header X-Marbleth-Push-Token: T →
//                                   200 {"removed": n}
//   POST /push/send                 admin token; {"to": T} or {"all": true},
//                                   "type": "coins"|"hints", "amount": N →
//                                   200 {"queued": n}; 404 unknown token
// The token is never logged (the request log prints paths only).
class PushRoutes {
 public:
  static constexpr const char* kTokenHeader = "X-Marbleth-Push-Token";
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
