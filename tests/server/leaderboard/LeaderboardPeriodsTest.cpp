/*
 * Checks how a UTC time in seconds becomes the id of a week, month or all-time board, and which
 * numbers name a board type. The moments sit on either side of week, month and year boundaries,
 * including times before 1970.
 */
#include <gtest/gtest.h>

#include <vector>

#include "server/leaderboard/LeaderboardPeriods.h"

namespace marbleth {
namespace {

constexpr std::int64_t kDay = 86400;

struct Moment {
  const char* date;  // for the failure message
  std::int64_t unixSeconds;
  const char* week;
  const char* month;
};

TEST(LeaderboardPeriods, WeeksAreIsoWeeksAndMonthsCalendarMonthsInUtc) {
  // An ISO week belongs to the year of its Thursday: 2027-01-01 falls in the week of Thursday
  // 2026-12-31, hence 2026-W53 beside month 2027-01. Negative times must round down: -259201 /
  // 86400 truncates to day -3, a Monday, but the moment lies in day -4, the Sunday before.
  const std::vector<Moment> moments{
      {"2026-12-24 Thu", 1798070400, "2026-W52", "2026-12"},
      {"2027-01-01 Fri", 1798761600, "2026-W53", "2027-01"},
      {"2027-01-03 Sun 23:59:59", 1798934400 + kDay - 1, "2026-W53", "2027-01"},
      {"2027-01-04 Mon 00:00", 1799020800, "2027-W01", "2027-01"},
      {"2024-12-30 Mon", 1735516800, "2025-W01", "2024-12"},
      {"2021-01-03 Sun", 1609632000, "2020-W53", "2021-01"},
      {"2000-02-29", 951782400, "2000-W09", "2000-02"},
      {"1970-01-01", 0, "1970-W01", "1970-01"},
      {"1969-12-29 Mon", -259200, "1970-W01", "1969-12"},
      {"1969-12-28 Sun 23:59:59", -259201, "1969-W52", "1969-12"},
  };
  for (const Moment& m : moments) {
    EXPECT_EQ(LeaderboardPeriods::WeekId(m.unixSeconds), m.week) << m.date;
    EXPECT_EQ(LeaderboardPeriods::MonthId(m.unixSeconds), m.month) << m.date;
    EXPECT_EQ(LeaderboardPeriods::CurrentId(LeaderboardType::Week, m.unixSeconds), m.week);
    EXPECT_EQ(LeaderboardPeriods::CurrentId(LeaderboardType::Month, m.unixSeconds), m.month);
    EXPECT_EQ(LeaderboardPeriods::CurrentId(LeaderboardType::AllTime, m.unixSeconds), "all");
  }
}

TEST(LeaderboardPeriods, OnlyTheThreeWireNumbersAreBoardTypes) {
  EXPECT_EQ(LeaderboardPeriods::TypeOf(10), LeaderboardType::AllTime);
  EXPECT_EQ(LeaderboardPeriods::TypeOf(11), LeaderboardType::Week);
  EXPECT_EQ(LeaderboardPeriods::TypeOf(12), LeaderboardType::Month);
  // 9 and 13 are the direct neighbours of the valid range.
  for (std::int64_t other : {0, 9, 13, -11, 1011}) {
    EXPECT_FALSE(LeaderboardPeriods::TypeOf(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace marbleth
