#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/Routes.h"
#include "server/StaticFiles.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/SecurityHeaders.h"

namespace marbleth {

// What the server does with one request, decided from its head alone
// (before any body is read).
struct RequestPlan {
  const Routes::Route* route = nullptr;  // an API route, or
  bool staticFile = false;               // a file of the web folder, or
  int errorStatus = 0;                   // 404 or 405 (with `allow`)
  std::string allow;
  std::size_t maxBodyBytes = 0;  // 0 for an error plan: its body is never read
  RunOn runOn = RunOn::WorkerPool;

  bool IsStream() const { return route != nullptr && route->streamHandler != nullptr; }
};

// The network-free half of the HTTP server: picks the route or file for a
// request, runs handlers (turning a throw into a 500), gives every error
// status its JSON body, adds the security headers to every reply, and
// writes the request log. Thread-safe after
// construction.
class Responder {
 public:
  using LogSink = std::function<void(const std::string& line)>;

  // `routes` must be complete; `defaultMaxBody` caps routes without a cap.
  Responder(Routes routes, StaticFiles staticFiles, std::size_t defaultMaxBody, LogSink log,
            SecurityHeaders security = SecurityHeaders());

  // Fills `req.captures` for a pattern route.
  RequestPlan Plan(HttpRequest& req) const;
  // Runs an API route or the static files (not a stream route) and returns
  // the finished reply.
  HttpResponse Run(const RequestPlan& plan, const HttpRequest& req) const;
  // Runs a stream route's handler; see Routes::StreamHandler.
  HttpResponse OpenStream(const RequestPlan& plan, const HttpRequest& req,
                          const std::shared_ptr<EventStream>& stream) const;

  // A reply with `status` and its JSON error body. `req` may be only
  // partly filled (a request whose head could not be read).
  HttpResponse Error(int status, const HttpRequest& req, const std::string& allow = {},
                     std::size_t maxBody = 0) const;

  // One access-log line (method and path only).
  void LogRequest(const HttpRequest& req, int status, std::chrono::milliseconds took) const;

 private:
  void FillErrorBody(HttpResponse& res, const HttpRequest& req, const RequestPlan& plan) const;
  std::string AllowedMethods(const std::string& path) const;
  void WriteLog(const std::string& line) const;

  Routes routes_;
  StaticFiles staticFiles_;
  std::size_t defaultMaxBody_;
  LogSink log_;
  SecurityHeaders security_;
  mutable std::mutex logMutex_;
};

}  // namespace marbleth
