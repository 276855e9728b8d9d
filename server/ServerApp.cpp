#include "server/ServerApp.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/HttpServer.h"
#include "server/OperatorCommands.h"
#include "server/ServerContext.h"
#include "server/ads/AdCommand.h"
#include "server/documents/ContentSeeder.h"
#include "server/documents/PublishCommand.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitStartFailed = 1;
constexpr int kExitUsage = 2;

// Request log lines: buffered, and flushed by the signal watcher every
// 100 ms, so a busy server does not pay a write per request.
void LogLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Fail(int code, const std::string& message) {
  std::cerr << "marbleth-server: " << message << std::endl;
  return code;
}

std::string DisplayAddress(const std::string& host, int port) {
  bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Blocks SIGINT and SIGTERM in the calling thread, so every thread started
// after it inherits the mask (construct it before the server and its thread
// pools), and on Start turns them, on one thread of its own, into
// server.Stop(). That thread also flushes the request log.
class ShutdownOnSignal {
 public:
  ShutdownOnSignal() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  }
  ~ShutdownOnSignal() {
    done_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  void Start(HttpServer& server) {
    server_ = &server;
    watcher_ = std::thread([this] { Watch(); });
  }

 private:
  void Watch() {
    const timespec poll{0, 100 * 1000 * 1000};
    while (!done_) {
      std::fflush(stdout);
      if (sigtimedwait(&signals_, nullptr, &poll) > 0) {
        server_->Stop();
        return;
      }
    }
  }

  HttpServer* server_ = nullptr;
  sigset_t signals_{};
  std::atomic<bool> done_{false};
  std::thread watcher_;
};

// Each connection takes a file descriptor: raise the soft limit towards the
// connection cap (up to the hard limit) and say so when it stays below.
void RaiseOpenFileLimit(int maxConnections) {
  // Room for the database, the log and the listening socket.
  const rlim_t wanted = static_cast<rlim_t>(maxConnections) + 64;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < wanted) {
    std::cerr << "marbleth-server: the open-file limit (" << limit.rlim_cur
              << ") is below --max-connections; connections past it wait or fail" << std::endl;
  }
}

// The built-in content goes into the document store where it has nothing
// yet; a missing content file only means the store serves what it holds.
void SeedContent(const ServerSettings& settings, Storage& storage) {
  const std::string path = ContentSeeder::ContentPath(settings);
  const ContentSeeder::Report report = ContentSeeder::Seed(storage.Documents(), path);
  if (!report.found) {
    PrintLine("marbleth-server content: no " + path + "; documents not seeded");
    return;
  }
  PrintLine("marbleth-server content: " + std::to_string(report.created) + " documents loaded, " +
            std::to_string(report.kept) + " kept, from " + path);
}

int Serve(const ServerSettings& settings) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!settings.webDir.empty() && !fs::is_directory(settings.webDir, ec)) {
    return Fail(kExitUsage, "web folder \"" + settings.webDir + "\" does not exist");
  }
  fs::create_directories(settings.dataDir, ec);
  if (ec || !fs::is_directory(settings.dataDir)) {
    return Fail(kExitStartFailed, "cannot create data folder \"" + settings.dataDir + "\"");
  }

  RaiseOpenFileLimit(settings.maxConnections);
  ShutdownOnSignal shutdown;
  try {
    Database database(settings.DatabasePath());
    ServerContext context;
    context.settings = settings;
    context.database = &database;
    std::unique_ptr<Storage> storage = Storage::Open(settings.storageAddress, database);
    context.storage = storage.get();
    PrintLine("marbleth-server storage: " + storage->Description());
    SeedContent(settings, *storage);
    context.country = CountryResolver({}, settings.country, settings.countryHeader);

    HttpServer server(context, LogLine);
    shutdown.Start(server);
    if (server.Bind() < 0) {
      return Fail(kExitStartFailed, "cannot listen on " +
                                        DisplayAddress(settings.host, settings.port) + ": " +
                                        server.BindError());
    }
    PrintLine("marbleth-server listening on " + DisplayAddress(settings.host, server.Port()));
    if (!server.Listen()) return Fail(kExitStartFailed, "listener failed");
    PrintLine("marbleth-server stopped");
    return kExitOk;
  } catch (const DatabaseError& e) {
    return Fail(kExitStartFailed, e.what());
  } catch (const StorageError& e) {
    return Fail(kExitStartFailed, std::string("storage: ") + e.what());
  } catch (const std::invalid_argument& e) {
    return Fail(kExitUsage, std::string("storage address: ") + e.what());
  } catch (const std::runtime_error& e) {
    // An unreadable or malformed content file.
    return Fail(kExitStartFailed, e.what());
  }
}

}  // namespace

int RunServerApp(const std::vector<std::string>& args, const EnvLookup& env) {
  if (!args.empty() && AdCommand::Handles(args[0])) {
    return AdCommand::Run(args, env, std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "publish") {
    return PublishCommand::Run(std::vector<std::string>(args.begin() + 1, args.end()), env);
  }
  if (!args.empty() && OperatorCommands::IsCommand(args[0])) {
    return OperatorCommands::Run(args, env, std::cout, std::cerr);
  }
  SettingsParseResult parsed = ParseServerSettings(args, env);
  switch (parsed.outcome) {
    case SettingsParseResult::Outcome::Help:
      std::cout << ServerUsage() << std::flush;
      return kExitOk;
    case SettingsParseResult::Outcome::Error:
      std::cerr << "marbleth-server: " << parsed.error << "\n\n" << ServerUsage() << std::flush;
      return kExitUsage;
    case SettingsParseResult::Outcome::Serve:
      break;
  }
  return Serve(parsed.settings);
}

}  // namespace marbleth
