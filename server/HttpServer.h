#pragma once
#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>

#include "server/Routes.h"
#include "server/StaticFiles.h"

namespace marbleth {

struct ServerContext;

// marbleth-server's HTTP front: the route table of RouteModules, then the
// web folder for any other GET, JSON bodies for every error reply (404
// unknown path, 405 known path with another method, 413 body over the cap,
// 500 handler failure) and one log line per request.
//
// Order of calls: Bind, then Listen (blocks, serving on httplib's worker
// threads) until Stop is called from another thread.
class HttpServer {
 public:
  // Receives finished log lines; calls are serialised by the server.
  using LogSink = std::function<void(const std::string& line)>;

  // `context` must outlive the server.
  HttpServer(const ServerContext& context, LogSink log);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the settings' host and port (port 0: any free port). Returns the
  // bound port, or -1 when the address cannot be bound.
  int Bind();
  // Serves until Stop. Returns false when the listener failed.
  bool Listen();
  // Ends Listen. Thread-safe and idempotent; a Stop that comes before Listen
  // has started makes Listen return at once.
  void Stop();

  int Port() const { return port_; }

 private:
  void InstallHandlers();
  httplib::Server::HandlerResponse BeforeRouting(const httplib::Request& req,
                                                 httplib::Response& res);
  void FillErrorBody(const httplib::Request& req, httplib::Response& res) const;
  std::string AllowedMethods(const std::string& path) const;
  void LogRequest(const httplib::Request& req, const httplib::Response& res);
  void WriteLog(const std::string& line);

  const ServerContext& context_;
  LogSink log_;
  std::mutex logMutex_;
  Routes routes_;
  StaticFiles staticFiles_;
  httplib::Server server_;
  int port_ = -1;

  std::mutex stateMutex_;
  bool stopRequested_ = false;
  bool listening_ = false;
  std::once_flag stopOnce_;
};

}  // namespace marbleth
