#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/ServerContext.h"
#include "tests/server/TempDir.h"
#include "tests/server/TestClient.h"

namespace marbleth {

// The real HTTP server on a free loopback port with its own temporary data
// and web folders, serving on a background thread until destroyed. The web
// folder sits inside a root that also holds "secret.txt", which no request
// may reach.
class TestServer {
 public:
  // `adjust` may change the settings (body cap, ...) before the start;
  // `extraRoutes` adds test-only routes.
  explicit TestServer(const std::function<void(ServerSettings&)>& adjust = {},
                      const HttpServer::RouteSetup& extraRoutes = {});
  ~TestServer();

  // A client with its own kept-alive connection.
  TestClient Client() const;
  HttpServer& Server() { return *server_; }
  int Port() const { return server_->Port(); }
  const TempDir& Root() const { return root_; }
  std::filesystem::path WebDir() const { return root_.Path() / "web"; }
  Database& Db() { return *database_; }
  // Stops the server and waits for its workers, so every request has been
  // logged. Also done by the destructor.
  void Stop();
  std::vector<std::string> LogLines();

 private:
  TempDir root_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<Storage> storage_;
  ServerContext context_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
};

}  // namespace marbleth
