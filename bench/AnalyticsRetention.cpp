// Size program for the analytics store: feeds the sink's store a simulated
// stream of days (by default 30 days of 1,000,000 events, in batches of 50
// from 20,000 client addresses a day), lets the retention roll days up as
// the /events route does at each batch, and prints the data file's size on
// disk after each day. Not a Google Benchmark.
//
//   AnalyticsRetention [--days 30] [--events 1000000] [--retention 30]
//
// Exit code 1 when the counts read back differ from the events sent.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/Statement.h"
#include "server/analytics/EventBatch.h"
#include "server/analytics/EventRetention.h"
#include "server/analytics/EventStore.h"

namespace {

using namespace marbleth;
namespace fs = std::filesystem;
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kFirstDay = 1798070400;  // 2026-12-24 00:00 UTC
constexpr int kBatch = 50;

struct Options {
  int days = 30;
  int events = 1'000'000;
  int retention = 30;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    int value = std::atoi(argv[i + 1]);
    if (name == "--days") o.days = value;
    if (name == "--events") o.events = value;
    if (name == "--retention") o.retention = value;
  }
  return o;
}

// The game's mix: most events are finished questions with the standard
// tail, the answer one of 3,000 words and the count the question number.
StoredEvent Event(const std::string& day, std::int64_t n) {
  static const char* const kLanguages[] = {"en", "he", "ar", "fr", "de", "es"};
  const std::string language = kLanguages[n % 6];
  const std::string tail =
      "\"language\":\"" + language + "\",\"database\":\"data_" + language + "\"";
  switch (n % 4) {
    case 0:
    case 1:
      return {day, "finish_question",
              "{\"count\":\"" + std::to_string(n % 2000) + "\",\"answer\":\"WORD" +
                  std::to_string(n % 3000) + "\"," + tail + "}"};
    case 2:
      return {day, "spin_wheel", "{\"count\":\"" + std::to_string(n % 50) + "\"," + tail + "}"};
    default:
      return {day, "admob_rewarded_finish", "{\"from\":\"wheel\"," + tail + "}"};
  }
}

std::uintmax_t SizeOnDisk(const fs::path& dir) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

std::int64_t Scalar(Database& database, const char* sql) {
  return database.WithConnection([&](sqlite3* db) {
    Statement query(db, sql);
    query.Step();
    return query.ColumnInt(0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const fs::path dir =
      fs::temp_directory_path() / ("marbleth-analytics-retention-" + std::to_string(getpid()));
  fs::create_directories(dir);
  int exitCode = 0;
  {
    Database database((dir / "marbleth.sqlite").string());
    EventStore store(database);
    EventRetention retention(store, options.retention);
    std::uintmax_t largest = 0;
    const auto start = std::chrono::steady_clock::now();
    std::printf("day\traw events\troll-up rows\tMB on disk\n");
    for (int d = 0; d < options.days; ++d) {
      const std::int64_t dayStart = kFirstDay + d * kDay;
      const std::string day = EventBatch::UtcDay(dayStart);
      std::vector<StoredEvent> batch;
      for (int e = 0; e < options.events; e += kBatch) {
        batch.clear();
        for (int i = e; i < e + kBatch && i < options.events; ++i) batch.push_back(Event(day, i));
        retention.Tick(dayStart + kDay / 2);
        if (!store.Insert(batch, "client-" + std::to_string(e / kBatch), day, kBatch)) {
          exitCode = 1;
        }
      }
      const std::uintmax_t size = SizeOnDisk(dir);
      largest = std::max(largest, size);
      std::printf("%s\t%lld\t%lld\t%.1f\n", day.c_str(),
                  static_cast<long long>(Scalar(database, "SELECT COUNT(*) FROM events")),
                  static_cast<long long>(Scalar(database, "SELECT COUNT(*) FROM event_days") +
                                         Scalar(database, "SELECT COUNT(*) FROM event_day_params")),
                  static_cast<double>(size) / 1e6);
      std::fflush(stdout);
    }
    std::int64_t counted = 0;
    for (const EventStore::Count& c : store.Counts()) counted += c.count;
    const std::int64_t sent = static_cast<std::int64_t>(options.days) * options.events;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "AnalyticsRetention: %d days x %d events, %d days kept raw: largest %.1f MB on disk; "
        "counted %lld of %lld%s; %.0f s\n",
        options.days, options.events, options.retention, static_cast<double>(largest) / 1e6,
        static_cast<long long>(counted), static_cast<long long>(sent),
        counted == sent ? " (none lost)" : " (COUNTS DIFFER)", seconds);
    if (counted != sent) exitCode = 1;
  }
  fs::remove_all(dir);
  return exitCode;
}
