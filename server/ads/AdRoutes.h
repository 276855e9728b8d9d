#pragma once
#include <cstddef>

namespace marbleth {

class Routes;
struct ServerContext;

// The house ad network of the game:
//   GET  /ads/next?kind=rewarded|interstitial
//        200 {"id", "kind", "creative": "ads/<file>.html", "seconds",
//             "paidMicros"}: an advert of that kind, picked at random;
//        204 when there is none to give (no advert of the kind, or the
//        fill-rate setting said no for this request); 400 for any other kind.
//   POST /ads/event  {"id": "<advert>", "event": "impression"|"complete"}
//        200 {"counted": true}: counted for the advert and the UTC day;
//        400 for a malformed body, 404 for an advert the catalogue lacks.
// The counts are statistics, not a boundary: anyone may send them, but only
// well-formed events of known adverts are kept.
class AdRoutes {
 public:
  static constexpr std::size_t kMaxEventBodyBytes = 1024;
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
