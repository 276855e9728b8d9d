// Leaderboard load on loopback: the real marbleth-server (in this process,
// SQLite in a temporary data folder, or Redis with --storage host:port)
// with one week board of --rows rows, and --clients keep-alive clients
// that send the game's batches of three score updates and two board reads
// for --players players, each player with its own device secret. Reports
// batches per second, then the latency percentiles of a lone board read.
// The server has --workers worker threads: a worker waits while its
// batch's scores are committed, so there are as many as clients.
// `--mix updates` or `--mix reads` sends only the updates or only the
// reads of each batch, to see which side costs what.
// Not a Google Benchmark (it runs for seconds); run it from the release
// build:
//
//   build/release/bench/LeaderboardLoad [--rows 100000] [--players 10000]
//       [--clients 32] [--workers 32] [--seconds 5] [--reads 4000]
//       [--mix full|updates|reads] [--storage host:port]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/LoadClient.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/ServerContext.h"
#include "server/leaderboard/LeaderboardPeriods.h"
#include "server/storage/Storage.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int rows = 100000;
  int players = 10000;
  int clients = 32;
  int seconds = 5;
  int reads = 4000;
  int workers = 32;
  std::string mix = "full";
  std::string storage;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--rows") o.rows = std::atoi(value.c_str());
    if (name == "--players") o.players = std::atoi(value.c_str());
    if (name == "--clients") o.clients = std::atoi(value.c_str());
    if (name == "--seconds") o.seconds = std::atoi(value.c_str());
    if (name == "--reads") o.reads = std::atoi(value.c_str());
    if (name == "--storage") o.storage = value;
    if (name == "--workers") o.workers = std::atoi(value.c_str());
    if (name == "--mix") o.mix = value;
  }
  return o;
}

// The game's POST of one batch, with the device secret when given.
std::string BatchRequest(const std::string& body, const std::string& secret) {
  std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!secret.empty()) request += "X-Marbleth-Device-Secret: " + secret + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return request;
}

// prefix followed by the number (built by appending: GCC 12 at -O3 warns
// wrongly about "literal" + std::string).
std::string Numbered(const char* prefix, long number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

std::string PlayerId(int i) {
  return "load-player-" + std::to_string(i);
}
std::string Secret(int i) {
  std::string s = "load-secret-" + std::to_string(i);
  s.resize(32, 'x');
  return s;
}

std::string Update(int id, const char* type, const std::string& player, int amount,
                   const std::string& period) {
  return R"({"requestType":"updateLeaderboardQuiz","type":")" + std::string(type) +
         R"(","userId":")" + player + R"(","amount":")" + std::to_string(amount) +
         R"(","seconderyAmount":"100","country":"FR","metadata":"{\"user_name\":\"LOAD\",\"is_vip\":\"True\"}","leaderboardId":")" +
         period + R"(","id":")" + std::to_string(id) + R"("})";
}

std::string Read(int id, const char* kind, const std::string& player, bool local) {
  return R"({"requestType":")" + std::string(kind) + R"(","type":"11","userId":")" + player +
         (local ? R"(","country":"FR)" : "") + R"(","id":")" + std::to_string(id) + R"("})";
}

std::string Envelope(const std::string& player, const std::string& requests) {
  return R"({"packageName":"ANDROID_com.marbleth.game","version":"1.0.0","playerId":")" + player +
         R"(","userType":"regular","countryCode":"FR","requests":[)" + requests + "]}";
}

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace marbleth;
  const Options options = Parse(argc, argv);
  const auto folder = std::filesystem::temp_directory_path() / Numbered("marbleth-load-", getpid());
  std::filesystem::create_directories(folder);

  ServerContext context;
  context.settings.host = "127.0.0.1";
  context.settings.port = 0;
  context.settings.dataDir = folder.string();
  context.settings.workerThreads = options.workers;
  Database database(context.settings.DatabasePath());
  std::unique_ptr<Storage> storage = Storage::Open(options.storage, database);
  context.database = &database;
  context.storage = storage.get();

  const std::int64_t now = context.unixNow();
  const std::string week = LeaderboardPeriods::CurrentId(LeaderboardType::Week, now);
  const std::string all = LeaderboardPeriods::kAllTimeId;
  const std::string month = LeaderboardPeriods::CurrentId(LeaderboardType::Month, now);

  // The board of --rows rows, written to the store directly.
  auto fillStart = Clock::now();
  const LeaderboardKey weekBoard{"11", week};
  for (int i = 0; i < options.rows; ++i) {
    storage->Leaderboards().Put(
        weekBoard, LeaderboardEntry{Numbered("filler-", i), (i * 7919) % 5000, i % 3 ? "FR" : "DE",
                                    Numbered("F", i), R"({"user_name":"F","is_vip":"True"})"});
  }
  // The players' devices as after their first score: a new device costs
  // one more write, once, which would otherwise fill the measured seconds.
  for (int p = 0; p < options.players; ++p) storage->Devices().Verify(PlayerId(p), Secret(p));
  std::printf("storage: %s; board of %d rows and %d devices filled in %.1f s\n",
              storage->Description().c_str(), options.rows, options.players,
              std::chrono::duration<double>(Clock::now() - fillStart).count());

  HttpServer server(context, [](const std::string&) {});
  const int port = server.Bind();
  if (port <= 0) {
    std::fprintf(stderr, "cannot bind a loopback port\n");
    return 1;
  }
  std::thread serving([&server] { server.Listen(); });

  // Batches: three updates and two board reads each, players in turn.
  std::atomic<long> batches{0};
  std::atomic<long> failures{0};
  std::atomic<int> nextPlayer{0};
  const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < options.clients; ++c) {
    clients.emplace_back([&, c] {
      LoadClient connection(port);
      int amount = c;
      while (Clock::now() < deadline) {
        const int p = nextPlayer.fetch_add(1) % options.players;
        const std::string player = PlayerId(p);
        ++amount;
        std::string requests;
        if (options.mix != "reads") {
          requests += Update(0, "10", player, amount, all) + "," +
                      Update(1, "11", player, amount % 500, week) + "," +
                      Update(2, "12", player, amount % 2000, month);
        }
        if (options.mix != "updates") {
          if (!requests.empty()) requests += ",";
          requests += Read(3, "getLeaderboardQuiz", player, false) + "," +
                      Read(4, "getLocalLeaderboardQuiz", player, true);
        }
        const std::string body = Envelope(player, requests);
        if (connection.Exchange(BatchRequest(body, Secret(p))) == 200) {
          ++batches;
        } else {
          ++failures;
        }
      }
    });
  }
  auto loadStart = Clock::now();
  for (auto& t : clients) t.join();
  const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
  std::printf(
      "%d clients, %d workers, %d players: %ld batches (%s) in %.1f s = %.0f "
      "batches/s, %ld failed\n",
      options.clients, options.workers, options.players, batches.load(),
      options.mix == "full"      ? "3 updates + 2 board reads"
      : options.mix == "updates" ? "3 updates"
                                 : "2 board reads",
      loadSeconds, static_cast<double>(batches.load()) / loadSeconds, failures.load());

  // A lone board read (world week board, top 100 of the full board): as
  // the board's best rows were last read (no write reached them since),
  // and with a new best score written just before each read, so the rows
  // come from the table.
  const std::string request =
      BatchRequest(Envelope(PlayerId(0), Read(0, "getLeaderboardQuiz", PlayerId(0), false)), "");
  LoadClient reader(port);
  auto measureReads = [&](const char* label, bool newBestFirst) {
    std::vector<double> latencies;
    for (int i = 0; i < options.reads; ++i) {
      if (newBestFirst) {
        storage->Leaderboards().Put(weekBoard,
                                    LeaderboardEntry{"climber", 100000 + i, "FR", "C", "{}"});
      }
      auto start = Clock::now();
      if (reader.Exchange(request) != 200) ++failures;
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("board read with %d+ rows, %s: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%d reads)\n",
                options.rows, label, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                Percentile(latencies, 1.0), options.reads);
  };
  measureReads("best rows unchanged", false);
  measureReads("after a new best score", true);

  server.Stop();
  serving.join();
  storage.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return failures.load() == 0 ? 0 : 1;
}
