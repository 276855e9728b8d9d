// Leaderboard store costs with 100,000 rows in one board (ten countries):
// a score upsert of an existing player, the top-100 read a board reply
// makes, and the place of a player in the middle of the board. SQLite runs
// on a temporary file; Redis on a redis-server of the benchmark's own
// (skipped with a message when redis-server is not on PATH).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/storage/Storage.h"
#include "tests/server/TempDir.h"
#include "tests/server/storage/RedisTestServer.h"

namespace marbleth {
namespace {

constexpr int kRows = 100000;
constexpr int kCountries = 10;
const LeaderboardKey kBoard{"11", "2026-W52"};

std::string Player(int n) {
  return "player-" + std::to_string(n);
}

std::string Country(int n) {
  return std::string("C") + static_cast<char>('A' + n % kCountries);
}

LeaderboardEntry Entry(int n, std::int64_t score) {
  return LeaderboardEntry{Player(n), score, Country(n), "Player " + std::to_string(n),
                          R"({"user_name":"Player","is_vip":"True"})"};
}

// One filled board per backend, made on first use and kept for the run.
class FilledBoard {
 public:
  explicit FilledBoard(const std::string& address)
      : database_((dir_.Path() / "marbleth.sqlite").string()),
        storage_(Storage::Open(address, database_)) {
    // Filled in bulk; the single upserts are what is timed.
    std::vector<LeaderboardEntry> entries;
    entries.reserve(kRows);
    for (int n = 0; n < kRows; ++n) entries.push_back(Entry(n, (n * 7919) % 5000));
    Boards().PutMany(kBoard, entries);
  }

  LeaderboardStore& Boards() { return storage_->Leaderboards(); }

 private:
  TempDir dir_;
  Database database_;
  std::unique_ptr<Storage> storage_;
};

FilledBoard* Board(benchmark::State& state, bool redis) {
  if (!redis) {
    static FilledBoard sqlite("");
    return &sqlite;
  }
  std::string why;
  RedisTestServer* server = RedisTestServer::Shared(&why);
  if (server == nullptr) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  static FilledBoard board(server->Address());
  return &board;
}

void Upsert(benchmark::State& state, bool redis) {
  FilledBoard* board = Board(state, redis);
  if (board == nullptr) return;
  std::minstd_rand random(7);
  for (auto _ : state) {
    int n = static_cast<int>(random() % kRows);
    board->Boards().Put(kBoard, Entry(n, static_cast<std::int64_t>(random() % 5000)));
  }
}

void Top100(benchmark::State& state, bool redis, const std::string& country) {
  FilledBoard* board = Board(state, redis);
  if (board == nullptr) return;
  for (auto _ : state) {
    auto rows = board->Boards().Top(kBoard, 100, country);
    benchmark::DoNotOptimize(rows.data());
    if (rows.size() != 100) state.SkipWithError("the board has fewer than 100 rows");
  }
}

void PlaceOfMiddle(benchmark::State& state, bool redis) {
  FilledBoard* board = Board(state, redis);
  if (board == nullptr) return;
  // Scores are spread evenly over 0 ... 4999, so a player at 2500 stands
  // about half way down.
  int n = 0;
  while ((n * 7919) % 5000 != 2500) ++n;
  const std::string middle = Player(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(board->Boards().PlaceOf(kBoard, middle, ""));
  }
}

void BM_SqliteUpsert(benchmark::State& state) {
  Upsert(state, false);
}
void BM_SqliteTop100(benchmark::State& state) {
  Top100(state, false, "");
}
void BM_SqliteTop100Country(benchmark::State& state) {
  Top100(state, false, "CA");
}
void BM_SqlitePlaceOfMiddle(benchmark::State& state) {
  PlaceOfMiddle(state, false);
}
void BM_RedisUpsert(benchmark::State& state) {
  Upsert(state, true);
}
void BM_RedisTop100(benchmark::State& state) {
  Top100(state, true, "");
}
void BM_RedisTop100Country(benchmark::State& state) {
  Top100(state, true, "CA");
}
void BM_RedisPlaceOfMiddle(benchmark::State& state) {
  PlaceOfMiddle(state, true);
}

BENCHMARK(BM_SqliteUpsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteTop100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteTop100Country)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqlitePlaceOfMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedisUpsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedisTop100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedisTop100Country)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedisPlaceOfMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marbleth
