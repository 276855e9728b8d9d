/*
 * Runs a real HTTP server inside the test process. The constructor builds the parts in order of
 * need: folders, settings, database, storage, then the server on its own thread. `context_` only
 * points at the database and storage, which this class owns.
 */
#include "tests/server/TestServer.h"

#include <stdexcept>

namespace marbleth {

TestServer::TestServer(const std::function<void(ServerSettings&)>& adjust,
                       const HttpServer::RouteSetup& extraRoutes) {
  root_.Write("secret.txt", "top secret");
  std::filesystem::create_directories(WebDir());

  ServerSettings& settings = context_.settings;
  settings.host = "127.0.0.1";
  // Port 0 lets the system pick a free port.
  settings.port = 0;
  settings.dataDir = (root_.Path() / "data").string();
  settings.webDir = WebDir().string();
  // Runs after the defaults, so it can override them, and before the folder and database are made
  // from them.
  if (adjust) adjust(settings);

  std::filesystem::create_directories(settings.dataDir);
  database_ = std::make_unique<Database>(settings.DatabasePath());
  context_.database = database_.get();
  storage_ = Storage::Open(settings.storageAddress, *database_);
  context_.storage = storage_.get();
  context_.country = CountryResolver({}, settings.country, settings.countryHeader);

  server_ = std::make_unique<HttpServer>(
      context_,
      [this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
      },
      extraRoutes);
  // Binding before the thread starts means the port is known when the constructor returns.
  if (server_->Bind() <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_->Listen(); });
}

TestServer::~TestServer() {
  Stop();
}

void TestServer::Stop() {
  server_->Stop();
  if (thread_.joinable()) thread_.join();
}

TestClient TestServer::Client() const {
  return TestClient(server_->Port());
}

std::vector<std::string> TestServer::LogLines() {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_;
}

}  // namespace marbleth
