/*
 * Turns a Unix time into the id of the leaderboard week or month that contains it, using integer
 * arithmetic alone. Seconds are floored to whole days, the days become a calendar date, and its
 * parts are formatted; CurrentId picks the form by board type. No clock or time zone is consulted,
 * so the caller's number alone decides the result.
 */
#include "server/leaderboard/LeaderboardPeriods.h"

#include <cstdio>

namespace marbleth {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

struct CivilDate {
  std::int64_t year;
  int month;  // 1 ... 12
  int day;    // 1 ... 31
};

// C++ division rounds toward zero, which would put times before 1970 in the wrong day: -1 / 86400
// is 0, but the floor is -1, that is 1969-12-31.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 to a proleptic Gregorian date and back (the
// era-based method: 400-year eras of 146097 days, years starting in March).
CivilDate CivilFromDays(std::int64_t days) {
  // Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306 counted from 1 March, shifted
  // month 10. That gives 1 January of 369 + 1600 + 1 = 1970.
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{year, month, day};
}

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count to the year before. A leap day then falls at the very end of the
  // shifted year, so the month formula needs no leap case.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// `pattern` must take a long long and then an int, in that order.
std::string Format(const char* pattern, std::int64_t year, int number) {
  char text[32];
  std::snprintf(text, sizeof(text), pattern, static_cast<long long>(year), number);
  return text;
}

}  // namespace

std::optional<LeaderboardType> LeaderboardPeriods::TypeOf(std::int64_t wireNumber) {
  switch (wireNumber) {
    case 10:
      return LeaderboardType::AllTime;
    case 11:
      return LeaderboardType::Week;
    case 12:
      return LeaderboardType::Month;
    default:
      return std::nullopt;
  }
}

std::string LeaderboardPeriods::CurrentId(LeaderboardType type, std::int64_t unixSeconds) {
  switch (type) {
    case LeaderboardType::Week:
      return WeekId(unixSeconds);
    case LeaderboardType::Month:
      return MonthId(unixSeconds);
    case LeaderboardType::AllTime:
      break;
  }
  return kAllTimeId;
}

std::string LeaderboardPeriods::WeekId(std::int64_t unixSeconds) {
  // The ISO week belongs to the year of its Thursday.
  const std::int64_t days = FloorDiv(unixSeconds, kSecondsPerDay);
  // 1970-01-01 was a Thursday: Monday 0 ... Sunday 6.
  const std::int64_t weekday = (days + 3) - FloorDiv(days + 3, 7) * 7;
  // Friday 2021-01-01 is day 18628 with weekday 4, so its Thursday is day 18627, 2020-12-31. That
  // is 365 days after 2020-01-01, and 365 / 7 + 1 = 53 gives "2020-W53".
  const std::int64_t thursday = days - weekday + 3;
  const std::int64_t year = CivilFromDays(thursday).year;
  const auto week = static_cast<int>((thursday - DaysFromCivil(year, 1, 1)) / 7 + 1);
  return Format("%04lld-W%02d", year, week);
}

std::string LeaderboardPeriods::MonthId(std::int64_t unixSeconds) {
  const CivilDate date = CivilFromDays(FloorDiv(unixSeconds, kSecondsPerDay));
  return Format("%04lld-%02d", date.year, date.month);
}

}  // namespace marbleth
