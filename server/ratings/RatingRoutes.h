#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// POST /ratings {"stars": 1..5, "comment": "..." (optional, at most 1000
// bytes)} with the device identity headers → 200 {"stars": n}. A device
// keeps one rating: a later one replaces it.
class RatingRoutes {
 public:
  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
