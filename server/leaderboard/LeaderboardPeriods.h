#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace marbleth {

// The board types of the wire (`allTime` 10, `week` 11, `month` 12).
enum class LeaderboardType { AllTime = 10, Week = 11, Month = 12 };

// Period ids of the boards, derived from the UTC calendar so that every
// server agrees without keeping state: a week is an ISO 8601 week, Monday
// 00:00 UTC to the next Monday ("2026-W52"; the first days of January may
// still belong to the previous year's last week), a month a calendar month
// ("2026-12"), and all time a single period that never changes ("all").
class LeaderboardPeriods {
 public:
  static constexpr const char* kAllTimeId = "all";

  // The board type of a wire number, or nothing for any other number.
  static std::optional<LeaderboardType> TypeOf(std::int64_t wireNumber);

  // The period id of `type` at `unixSeconds`.
  static std::string CurrentId(LeaderboardType type, std::int64_t unixSeconds);

  // The ids by their parts, for tests and tools.
  static std::string WeekId(std::int64_t unixSeconds);
  static std::string MonthId(std::int64_t unixSeconds);
};

}  // namespace marbleth
