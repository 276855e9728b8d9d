#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "server/http/EventStream.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace marbleth {

// Where a route's handler runs.
enum class RunOn {
  // On the worker pool, off the network threads; the reply is posted back
  // to the connection. Any handler that touches storage, files or anything
  // else that may wait must run here.
  WorkerPool,
  // On the network thread that read the request: only for handlers that
  // answer from memory in microseconds (clocks, probes, fixed pages).
  NetworkThread,
};

// Per-route settings.
struct RouteOptions {
  // Largest request body in bytes; 0 takes the server's --max-body. A body
  // past it is refused with 413 as soon as that is known, before it is read.
  std::size_t maxBodyBytes = 0;
  RunOn runOn = RunOn::WorkerPool;
};

// The table of API routes. Feature modules add their routes to it at start
// (see RouteModules.h); the HTTP server finds the handler for each request
// and asks the table which methods a path answers to, so a known path
// called with the wrong method gets 405 instead of 404.
//
// A handler fills `res` from `req` (see HttpRequest.h and HttpResponse.h)
// and may throw: the client then gets a 500 JSON error and the log the text.
// Handlers run concurrently on several threads.
//
//   routes.Add("GET", "/get_time", [](const HttpRequest&, HttpResponse& res) {
//     res.SetContent("1700000000", "text/plain; charset=utf-8");
//   }, {0, RunOn::NetworkThread});
//   routes.AddPattern("PUT", "/doc/([a-z]+)", [](const HttpRequest& req,
//                                              HttpResponse& res) {
//     std::string id = req.captures[1];  // body in req.body
//   }, {64 * 1024});
class Routes {
 public:
  using Handler = std::function<void(const HttpRequest& req, HttpResponse& res)>;
  // Opens a server-sent event stream. `res` starts as 200: leave it so to
  // open the stream (its headers are added to the stream's reply), or set
  // an error status to refuse, which answers `res` as a normal reply and
  // closes `stream`. Frames sent before the handler returns go out first.
  using StreamHandler = std::function<void(const HttpRequest& req, HttpResponse& res,
                                           const std::shared_ptr<EventStream>& stream)>;

  // `path` is matched exactly.
  void Add(const std::string& method, const std::string& path, Handler handler,
           RouteOptions options = {});
  // `pattern` is an ECMAScript regular expression matched against the whole
  // (decoded) path; handlers read the groups from `req.captures`.
  void AddPattern(const std::string& method, const std::string& pattern, Handler handler,
                  RouteOptions options = {});
  // A GET route at exactly `path` that turns its connection into an event
  // stream (see EventStream.h).
  void AddEventStream(const std::string& path, StreamHandler handler, RouteOptions options = {});

  // Runs before a route's handler; returning false refuses the request
  // with `res` as the reply, without the handler.
  using Guard = std::function<bool(const HttpRequest& req, HttpResponse& res)>;
  // Puts `guard` in front of the handler of the route `method` `path`
  // (added before, with Add). Returns false when there is no such route.
  bool AddGuard(const std::string& method, const std::string& path, Guard guard);

  // Methods with a route for `path`, in the order added ("GET" implies HEAD).
  std::vector<std::string> MethodsFor(const std::string& path) const;

  struct Route {
    std::string method;
    std::string pattern;
    std::regex regex;
    Handler handler;
    StreamHandler streamHandler;  // set for event-stream routes only
    RouteOptions options;
  };
  // The first route for `method` ("HEAD" finds GET routes) whose pattern
  // matches `path`, with its groups in `captures`; null when none matches.
  const Route* Find(const std::string& method, const std::string& path,
                    std::vector<std::string>& captures) const;

 private:
  std::vector<Route> routes_;
};

}  // namespace marbleth
