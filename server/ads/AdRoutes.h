#pragma once
#include <cstddef>

namespace marbleth {

class Routes;
struct ServerContext;

// The house ad network of the game:
//   GET  /ads/next?kind=rewarded|interstitial   (X-Marbleth-Device-Id)
//        200 {"id", "kind", "creative": "ads/<file>.html", "seconds",
//             "paidMicros", "serve"}: an advert of that kind, picked at
//        random, handed to that device under a new serve id;
//        204 when there is none to give (no advert of the kind, or the
//        fill-rate setting said no for this request); 400 for any other
//        kind or a missing or malformed device id.
//   POST /ads/event  {"id": "<advert>", "event": "impression"|"complete",
//                     "serve": "<serve id>"}   (X-Marbleth-Device-Id)
//        200 {"counted": true}: counted for the advert and the UTC day;
//        200 {"counted": false}: this event of the serve was counted before;
//        400 for a malformed body or device id, 404 for an advert the
//        catalogue lacks or a serve id never given or expired, 403 for
//        another device's serve id, 409 for another advert's.
// A count is kept only for an advert the server handed to that device, once
// per event and serve, so that nobody counts adverts nobody was shown.
class AdRoutes {
 public:
  static constexpr std::size_t kMaxEventBodyBytes = 1024;
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
