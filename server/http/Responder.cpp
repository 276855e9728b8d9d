#include "server/http/Responder.h"

#include <algorithm>
#include <exception>

#include "server/JsonReply.h"
#include "server/RequestLog.h"

namespace marbleth {

namespace {

// Only the 413 body reports `maxBody`. A status without its own case is echoed back: 418 gives
// {"error": "request failed", "status": 418}.
nlohmann::ordered_json ErrorBody(int status, const HttpRequest& req, std::size_t maxBody) {
  switch (status) {
    case 400:
      return {{"error", "bad request"}};
    case 404:
      return {{"error", "not found"}, {"path", req.path}};
    case 405:
      return {{"error", "method not allowed"}, {"method", req.method}, {"path", req.path}};
    case 408:
      return {{"error", "request timed out"}};
    case 411:
      return {{"error", "Content-Length required"}};
    case 413:
      return {{"error", "request body too large"}, {"maxBytes", maxBody}};
    case 414:
      return {{"error", "request address too long"}};
    case 431:
      return {{"error", "request headers too large"}};
    case 500:
      return {{"error", "internal error"}};
    case 503:
      return {{"error", "service unavailable"}};
    default:
      return {{"error", "request failed"}, {"status", status}};
  }
}

// An exception_ptr can be inspected only by rethrowing it, so `error` must not be null. A thrown
// value that does not derive from std::exception, such as an int, ends as the fixed text.
std::string FailureText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}

}  // namespace

Responder::Responder(Routes routes, StaticFiles staticFiles, std::size_t defaultMaxBody,
                     LogSink log, SecurityHeaders security)
    : routes_(std::move(routes)),
      staticFiles_(std::move(staticFiles)),
      defaultMaxBody_(defaultMaxBody),
      log_(std::move(log)),
      security_(std::move(security)) {}

RequestPlan Responder::Plan(HttpRequest& req) const {
  RequestPlan plan;
  plan.route = routes_.Find(req.method, req.path, req.captures);
  if (plan.route != nullptr) {
    // A cap of 0 means that the route set none, so the default applies.
    plan.maxBodyBytes =
        plan.route->options.maxBodyBytes != 0 ? plan.route->options.maxBodyBytes : defaultMaxBody_;
    plan.runOn = plan.route->options.runOn;
    return plan;
  }
  // API routes win over files of the same name; any other GET is a file.
  if (req.method == "GET" || req.method == "HEAD") {
    plan.staticFile = true;
    plan.runOn = RunOn::WorkerPool;  // reads the disk
    return plan;
  }
  // Only methods other than GET and HEAD get here. A POST to a path that is just a file gets 405
  // with "GET, HEAD"; a path with no method at all gives an empty list and thus 404.
  plan.allow = AllowedMethods(req.path);
  plan.errorStatus = plan.allow.empty() ? 404 : 405;
  return plan;
}

HttpResponse Responder::Run(const RequestPlan& plan, const HttpRequest& req) const {
  HttpResponse res;
  if (plan.errorStatus != 0) {
    res.status = plan.errorStatus;
  } else {
    try {
      if (plan.staticFile) {
        staticFiles_.Serve(req, res);
      } else {
        plan.route->handler(req, res);
      }
    } catch (...) {
      WriteLog(
          FormatHandlerFailureLogLine(req.method, req.path, FailureText(std::current_exception())));
      res = HttpResponse{};
      res.status = 500;
    }
  }
  FillErrorBody(res, req, plan);
  security_.Apply(req.path, res);
  return res;
}

HttpResponse Responder::OpenStream(const RequestPlan& plan, const HttpRequest& req,
                                   const std::shared_ptr<EventStream>& stream) const {
  HttpResponse res;
  try {
    plan.route->streamHandler(req, res, stream);
  } catch (...) {
    WriteLog(
        FormatHandlerFailureLogLine(req.method, req.path, FailureText(std::current_exception())));
    res = HttpResponse{};
    res.status = 500;
  }
  FillErrorBody(res, req, plan);
  security_.Apply(req.path, res);
  return res;
}

HttpResponse Responder::Error(int status, const HttpRequest& req, const std::string& allow,
                              std::size_t maxBody) const {
  HttpResponse res;
  res.status = status;
  if (!allow.empty()) res.SetHeader("Allow", allow);
  SetJsonReply(res, status, ErrorBody(status, req, maxBody));
  security_.Apply(req.path, res);
  return res;
}

void Responder::FillErrorBody(HttpResponse& res, const HttpRequest& req,
                              const RequestPlan& plan) const {
  // A handler that wrote its own error body keeps it.
  if (res.status < 400 || !res.body.empty()) return;
  std::string allow = plan.allow;
  // A GET that found neither a route nor a file may name a path that other
  // methods know.
  if (res.status == 404 && plan.staticFile) {
    // Plan leaves `allow` empty for a file, so the lookup happens now: a GET on a path that has
    // only a POST route turns from 404 into 405 with Allow "POST".
    allow = AllowedMethods(req.path);
    if (!allow.empty()) res.status = 405;
  }
  if (res.status == 405) res.SetHeader("Allow", allow);
  SetJsonReply(res, res.status, ErrorBody(res.status, req, plan.maxBodyBytes));
}

std::string Responder::AllowedMethods(const std::string& path) const {
  std::vector<std::string> methods = routes_.MethodsFor(path);
  // A file answers GET without being in the route table, so GET is added here unless a route
  // already supplied it, which would list it twice.
  if (std::find(methods.begin(), methods.end(), "GET") == methods.end() &&
      staticFiles_.Resolve(path)) {
    methods.push_back("GET");
  }
  std::string allowed;
  for (const auto& method : methods) {
    if (!allowed.empty()) allowed += ", ";
    allowed += method == "GET" ? "GET, HEAD" : method;
  }
  return allowed;
}

void Responder::LogRequest(const HttpRequest& req, int status,
                           std::chrono::milliseconds took) const {
  WriteLog(FormatRequestLogLine(req.method.empty() ? "-" : req.method,
                                req.path.empty() ? "-" : req.path, status,
                                static_cast<long long>(took.count())));
}

void Responder::WriteLog(const std::string& line) const {
  if (!log_) return;
  // The sink runs inside the lock, so lines from several threads reach it one at a time. A sink
  // must not log through this Responder again, or it would deadlock.
  std::lock_guard<std::mutex> lock(logMutex_);
  log_(line);
}

}  // namespace marbleth
