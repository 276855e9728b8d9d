#pragma once
#include <httplib.h>

#include <regex>
#include <string>
#include <vector>

namespace marbleth {

// The table of API routes. Feature modules add their routes to it at start
// (see RouteModules.h); the HTTP server installs the table into httplib and
// asks it which methods a path answers to, so a known path called with the
// wrong method gets 405 instead of 404.
class Routes {
 public:
  using Handler = httplib::Server::Handler;

  // `path` is matched exactly.
  void Add(const std::string& method, const std::string& path, Handler handler);
  // `pattern` is an ECMAScript regular expression matched against the whole
  // path; handlers read the captures from `req.matches`.
  void AddPattern(const std::string& method, const std::string& pattern, Handler handler);

  // Methods with a route for `path`, in the order added ("GET" implies HEAD).
  std::vector<std::string> MethodsFor(const std::string& path) const;

  // Registers every route with `server`. Call once, before other GET
  // handlers, since httplib tries handlers in the order they were added.
  void InstallInto(httplib::Server& server) const;

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::regex regex;
    Handler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace marbleth
