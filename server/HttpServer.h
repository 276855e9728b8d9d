#pragma once
#include <functional>
#include <memory>
#include <string>

namespace marbleth {

class Routes;
struct ServerContext;

// marbleth-server's HTTP front, event-driven: a few network threads serve
// every connection, each under hard limits (head size, body cap per route,
// open connections) and deadlines (head, each body read, keep-alive idle
// time, each write), with TCP_NODELAY and a deep accept queue. Requests go
// to the route table of RouteModules, then to the web folder for any other
// GET; handlers that may block run on a worker pool. Every error reply has a
// JSON body (400, 404, 405, 408, 411, 413, 431, 500, 503), and one log line
// is written per request (method, path, status, time; never the query,
// headers or body).
//
// Order of calls: Bind, then Listen (blocks, running the network threads)
// until Stop is called from another thread. Destruction stops the server and
// waits for running handlers.
class HttpServer {
 public:
  // Receives finished log lines; calls are serialised by the server.
  using LogSink = std::function<void(const std::string& line)>;
  // Adds routes besides those of RegisterServerRoutes (tests use it).
  using RouteSetup = std::function<void(Routes& routes)>;

  // `context` must outlive the server.
  HttpServer(const ServerContext& context, LogSink log, const RouteSetup& extraRoutes = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the settings' host and port (port 0: any free port), without
  // sharing it: a port another process listens on is an error. Returns the
  // bound port, or -1 with BindError() saying why.
  int Bind();
  const std::string& BindError() const;
  // Serves until Stop. Returns false when the listener failed.
  bool Listen();
  // Ends Listen. Thread-safe and idempotent; a Stop that comes before Listen
  // makes Listen return at once.
  void Stop();

  int Port() const;
  // Connections open now, event streams included.
  int OpenConnections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace marbleth
