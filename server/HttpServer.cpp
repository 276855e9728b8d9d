#include "server/HttpServer.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>

#include "server/JsonReply.h"
#include "server/RequestLog.h"
#include "server/RouteModules.h"
#include "server/ServerContext.h"

namespace marbleth {

namespace {

using Clock = std::chrono::steady_clock;

// httplib handles a request from routing to logging on one worker thread,
// so the start time can travel in a thread-local.
thread_local std::optional<Clock::time_point> tRequestStart;

long long TakeElapsedMs() {
  if (!tRequestStart) return 0;
  auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *tRequestStart);
  tRequestStart.reset();
  return static_cast<long long>(elapsed.count());
}

bool CanCarryBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

nlohmann::ordered_json ErrorBody(int status, const httplib::Request& req, std::size_t maxBody) {
  switch (status) {
    case 400:
      return {{"error", "bad request"}};
    case 404:
      return {{"error", "not found"}, {"path", req.path}};
    case 405:
      return {{"error", "method not allowed"}, {"method", req.method}, {"path", req.path}};
    case 413:
      return {{"error", "request body too large"}, {"maxBytes", maxBody}};
    case 414:
      return {{"error", "request address too long"}};
    case 500:
      return {{"error", "internal error"}};
    default:
      return {{"error", "request failed"}, {"status", status}};
  }
}

}  // namespace

HttpServer::HttpServer(const ServerContext& context, LogSink log)
    : context_(context), log_(std::move(log)), staticFiles_(context.settings.webDir) {
  RegisterServerRoutes(routes_, context_);
  InstallHandlers();
}

void HttpServer::InstallHandlers() {
  server_.set_payload_max_length(context_.settings.maxBodyBytes);
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return BeforeRouting(req, res);
  });

  routes_.InstallInto(server_);
  // Last, so API routes win over files of the same name.
  server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    staticFiles_.Serve(req, res);
  });

  server_.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& req, httplib::Response& res) {
        FillErrorBody(req, res);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_.set_exception_handler(
      [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown exception";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        WriteLog(FormatHandlerFailureLogLine(req.method, req.path, what));
        SetJsonReply(res, 500, ErrorBody(500, req, 0));
      });
  server_.set_logger(
      [this](const httplib::Request& req, const httplib::Response& res) { LogRequest(req, res); });
}

httplib::Server::HandlerResponse HttpServer::BeforeRouting(const httplib::Request& req,
                                                           httplib::Response& res) {
  tRequestStart = Clock::now();
  // httplib caps bodies sent with Content-Length or chunked, but would read a
  // body of unstated length until the peer stops sending: refuse those
  // before any of it is read, and ask the client to close the connection,
  // whose remaining bytes cannot be framed. (httplib has no way to drop it
  // from here: it stays open until the client closes it or the keep-alive
  // time-out passes.)
  if (CanCarryBody(req.method) && !req.has_header("Content-Length") &&
      !req.has_header("Transfer-Encoding")) {
    res.set_header("Connection", "close");
    SetJsonReply(res, 411, {{"error", "Content-Length required"}});
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

void HttpServer::FillErrorBody(const httplib::Request& req, httplib::Response& res) const {
  // A handler that wrote its own error body keeps it.
  if (!res.body.empty()) return;
  if (res.status == 404) {
    std::string allowed = AllowedMethods(req.path);
    if (!allowed.empty()) {
      res.status = 405;
      res.set_header("Allow", allowed);
    }
  }
  SetJsonReply(res, res.status, ErrorBody(res.status, req, context_.settings.maxBodyBytes));
}

std::string HttpServer::AllowedMethods(const std::string& path) const {
  std::vector<std::string> methods = routes_.MethodsFor(path);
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

void HttpServer::LogRequest(const httplib::Request& req, const httplib::Response& res) {
  WriteLog(FormatRequestLogLine(req.method, req.path, res.status, TakeElapsedMs()));
}

void HttpServer::WriteLog(const std::string& line) {
  if (!log_) return;
  std::lock_guard<std::mutex> lock(logMutex_);
  log_(line);
}

int HttpServer::Bind() {
  const auto& settings = context_.settings;
  if (settings.port == 0) {
    port_ = server_.bind_to_any_port(settings.host);
  } else {
    port_ = server_.bind_to_port(settings.host, settings.port) ? settings.port : -1;
  }
  if (port_ <= 0) port_ = -1;
  return port_;
}

bool HttpServer::Listen() {
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (stopRequested_) return true;
    listening_ = true;
  }
  bool ok = server_.listen_after_bind();
  std::lock_guard<std::mutex> lock(stateMutex_);
  listening_ = false;
  return ok || stopRequested_;
}

void HttpServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    stopRequested_ = true;
  }
  // httplib ignores stop() until its accept loop runs; wait for that, unless
  // Listen has already returned.
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(stateMutex_);
      if (!listening_) return;
    }
    if (server_.is_running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::call_once(stopOnce_, [this] { server_.stop(); });
}

}  // namespace marbleth
