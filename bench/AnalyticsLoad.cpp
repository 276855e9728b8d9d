// Load program for the analytics sink: starts the real HTTP server in this
// process on a loopback port with a fresh SQLite file, lets N clients (each
// on its own keep-alive connection) send batches to POST /events at once,
// then counts the stored rows. Not a Google Benchmark.
//
//   AnalyticsLoad [--clients 1000] [--batches 10] [--events 50] [--workers 4]
//
// Prints events stored per second (wall time from the first request to the
// last reply) and whether every sent event was stored. Exit code 1 when a
// batch failed or an event is missing.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/LoadClient.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/ServerContext.h"
#include "server/Statement.h"

namespace {

using namespace marbleth;
using Clock = std::chrono::steady_clock;

struct Options {
  int clients = 1000;
  int batches = 10;
  int events = 50;
  int workers = 4;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    int value = std::atoi(argv[i + 1]);
    if (name == "--clients") o.clients = value;
    if (name == "--batches") o.batches = value;
    if (name == "--events") o.events = value;
    if (name == "--workers") o.workers = value;
  }
  return o;
}

// A batch as the game sends it: a mix of events with the standard tail.
std::string BatchBody(int client, int batch, int events) {
  std::string body = "{\"events\":[";
  for (int e = 0; e < events; ++e) {
    if (e > 0) body += ",";
    int n = client * 1000 + batch * 100 + e;
    if (e % 3 == 0) {
      body += "{\"name\":\"finish_question\",\"params\":{\"count\":\"" + std::to_string(n) +
              "\",\"answer\":\"SUNFLOWER\",\"language\":\"en\",\"database\":\"data_en\"}}";
    } else if (e % 3 == 1) {
      body += "{\"name\":\"spin_wheel\",\"params\":{\"count\":\"" + std::to_string(n % 50) +
              "\",\"language\":\"he\",\"database\":\"data_he\"}}";
    } else {
      body +=
          "{\"name\":\"admob_rewarded_finish\",\"params\":{\"from\":\"wheel\","
          "\"language\":\"ar\",\"database\":\"data_ar\"}}";
    }
  }
  return body + "]}";
}

std::int64_t StoredEvents(Database& database) {
  return database.WithConnection([](sqlite3* db) {
    Statement count(db, "SELECT COUNT(*) FROM events");
    count.Step();
    return count.ColumnInt(0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  namespace fs = std::filesystem;
  fs::path dir =
      fs::temp_directory_path() / ("marbleth-analytics-load-" + std::to_string(getpid()));
  fs::create_directories(dir);

  int exitCode = 0;
  {
    ServerContext context;
    context.settings.port = 0;
    context.settings.dataDir = dir.string();
    context.settings.workerThreads = options.workers;
    context.settings.maxConnections = options.clients + 100;
    // Every load client shares the loopback address.
    context.settings.eventsPerDay = 100'000'000;
    Database database(context.settings.DatabasePath());
    context.database = &database;
    std::unique_ptr<Storage> storage = Storage::Open("", database);
    context.storage = storage.get();
    HttpServer server(context, [](const std::string&) {});
    if (server.Bind() <= 0) {
      std::fprintf(stderr, "cannot bind a loopback port\n");
      return 1;
    }
    std::thread serving([&] { server.Listen(); });
    const int port = server.Port();

    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<std::int64_t> failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < options.clients; ++c) {
      clients.emplace_back([&, c] {
        std::vector<std::string> requests;
        for (int b = 0; b < options.batches; ++b) {
          std::string body = BatchBody(c, b, options.events);
          requests.push_back(
              "POST /events HTTP/1.1\r\nHost: load\r\n"
              "Content-Type: application/json\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body);
        }
        LoadClient connection(port, /*timeoutSeconds=*/60);
        ++ready;
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const std::string& request : requests) {
          if (connection.Exchange(request) != 200) ++failed;
        }
      });
    }
    while (ready < options.clients) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock::time_point start = Clock::now();
    go = true;
    for (auto& t : clients) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    const std::int64_t sent =
        static_cast<std::int64_t>(options.clients) * options.batches * options.events;
    const std::int64_t stored = StoredEvents(database);
    std::printf(
        "AnalyticsLoad: %d clients x %d batches x %d events = %lld events in %.2f s: "
        "%.0f events/s stored; %lld failed batches; stored %lld of %lld%s\n",
        options.clients, options.batches, options.events, static_cast<long long>(sent), seconds,
        static_cast<double>(stored) / seconds, static_cast<long long>(failed.load()),
        static_cast<long long>(stored), static_cast<long long>(sent),
        stored == sent ? " (none lost)" : " (EVENTS LOST)");
    if (failed > 0 || stored != sent) exitCode = 1;
    server.Stop();
    serving.join();
  }
  fs::remove_all(dir);
  return exitCode;
}
