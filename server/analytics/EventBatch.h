#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/analytics/EventStore.h"

namespace marbleth {

// Checks one POST /events body:
//   {"events": [{"name": "finish_question",
//                "params": {"count": "3", "answer": "CAT", ...},
//                "time": 1766570000}, ...]}
// `params` (optional) maps parameter names to texts; `time` (optional) is
// when the event happened, in Unix seconds, and picks its UTC day when it
// lies within the last 30 days (fewer when raw events are kept for less,
// `keepDays`, so that no event lands on a day already rolled up) and not
// more than a day ahead; otherwise the server's day counts. A batch holds 1
// to kMaxEvents events.
class EventBatch {
 public:
  static constexpr std::size_t kMaxEvents = 500;
  static constexpr std::size_t kMaxBodyBytes = 512 * 1024;

  struct Result {
    std::vector<StoredEvent> events;
    std::string error;  // set when the batch is refused; names the event index
  };
  static Result Parse(const std::string& body, std::int64_t unixNow, int keepDays = 30);

  // "YYYY-MM-DD" of `unixSeconds` in UTC.
  static std::string UtcDay(std::int64_t unixSeconds);
};

}  // namespace marbleth
