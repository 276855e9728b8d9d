#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace marbleth {

class Database;

// One analytics event as stored: its UTC day ("2026-12-24"), name and
// parameters (a JSON object as text, in the order sent).
struct StoredEvent {
  std::string day;
  std::string name;
  std::string params;
};

// The analytics sink's tables in the server's SQLite file:
//   events           raw events of the days still kept whole;
//   event_days       events per day and name, for days rolled up;
//   event_day_params events per day, name, parameter and value, likewise;
//   event_quota      events each client added on a day (the daily cap).
// A batch goes in as one transaction: all of it or none. Rolling up moves
// a day's raw events into the two count tables in chunks, each chunk
// counted and deleted in one transaction, so reading raw and rolled-up
// counts together is right at every moment. Thread-safe.
class EventStore {
 public:
  explicit EventStore(Database& database);

  // Stores `batch` unless `client` would then have added more than `dayCap`
  // events on `today` (the server's UTC day); false when refused.
  bool Insert(const std::vector<StoredEvent>& batch, const std::string& client,
              const std::string& today, std::int64_t dayCap);

  // Rolls up every raw event of a day before `cutoffDay` and forgets the
  // daily quotas of days before `today`. Returns the events rolled up.
  std::int64_t RollUpBefore(const std::string& cutoffDay, const std::string& today);

  struct Count {
    std::string day;
    std::string name;
    std::int64_t count = 0;
  };
  // Events per day and name (raw and rolled-up days alike), by day then
  // name; `fromDay`/`toDay` ("" for no bound) limit the days, both included.
  std::vector<Count> Counts(const std::string& fromDay = "", const std::string& toDay = "");

 private:
  // One chunk of `day`'s oldest raw events; 0 when none is left.
  std::int64_t RollUpChunk(const std::string& day);
  std::vector<std::string> RawDaysBefore(const std::string& cutoffDay);

  static constexpr std::int64_t kRollUpChunk = 20'000;
  Database& database_;
};

}  // namespace marbleth
