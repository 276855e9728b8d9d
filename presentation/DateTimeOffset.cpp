/*
 * Derives calendar fields from Unix seconds plus an offset. LocalDays shifts the moment and floors
 * it to a day number, CivilFromDays turns that number into a date, and the public getters pick
 * from the result. Nothing is cached, so each getter computes afresh.
 */
#include "presentation/DateTimeOffset.h"

namespace marbleth {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
  int year;
  int month;
  int day;
};

// Days since 1970-01-01 (may be negative) to a proleptic Gregorian date.
CivilDate CivilFromDays(int64_t z) {
  // Counts days from 0000-03-01, which puts a leap day at the end of the counted year.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 is March here: mp 0 gives 3, and mp 10 gives January, which belongs to the next civil
  // year.
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t LocalDays(const DateTimeOffset& t) {
  const int64_t local = t.unixSeconds + t.offsetSeconds;
  // Floors instead of truncating: local -1 gives (-1 - 86399) / 86400 = -1, the day before the
  // epoch.
  return (local >= 0 ? local : local - (kSecondsPerDay - 1)) / kSecondsPerDay;
}

}  // namespace

int DateTimeOffset::Year() const {
  return CivilFromDays(LocalDays(*this)).year;
}

int DateTimeOffset::Month() const {
  return CivilFromDays(LocalDays(*this)).month;
}

int DateTimeOffset::Day() const {
  return CivilFromDays(LocalDays(*this)).day;
}

int DateTimeOffset::DayOfYear() const {
  static constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const CivilDate date = CivilFromDays(LocalDays(*this));
  // The table is for common years, so 1 March of a leap year is 59 + 1 + 1 = 61.
  const int leapDay = date.month > 2 && IsLeap(date.year) ? 1 : 0;
  return kDaysBeforeMonth[date.month - 1] + leapDay + date.day;
}

int DateTimeOffset::SecondsOfDay() const {
  const int64_t local = unixSeconds + offsetSeconds;
  return static_cast<int>(local - LocalDays(*this) * kSecondsPerDay);
}

}  // namespace marbleth
