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

// The analytics sink's table (events) in the server's SQLite file. A batch
// goes in as one transaction: all of it or none. Thread-safe.
class EventStore {
 public:
  explicit EventStore(Database& database);

  void Insert(const std::vector<StoredEvent>& batch);

  struct Count {
    std::string day;
    std::string name;
    std::int64_t count = 0;
  };
  // Events per day and name, by day then name; `fromDay`/`toDay` ("" for
  // no bound) limit the days, both included.
  std::vector<Count> Counts(const std::string& fromDay = "", const std::string& toDay = "");

 private:
  Database& database_;
};

}  // namespace marbleth
