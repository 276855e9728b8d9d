#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/storage/SqliteAccess.h"

namespace marbleth {

// Impressions and completions of the house adverts per advert and UTC day,
// and the value an operator gives an advert (paid micro-units, 0 unless
// set), in the server's SQLite file (tables ad_counts, ad_paid and
// ad_reports, the ids of reports counted lately; version "schema.ads"). Thread-safe; storage
// failures throw StorageError.
class AdCounts {
 public:
  enum class Event { Impression, Completion };
  struct Row {
    std::string day;  // "2026-12-24"
    std::string ad;
    std::int64_t impressions = 0;
    std::int64_t completions = 0;
  };

  explicit AdCounts(Database& database);

  void Count(const std::string& ad, const std::string& day, Event event);
  // Counts one event of the UTC day of `unixNow` under the client's id of
  // its report, once: a report already counted (a retry whose answer was
  // lost) counts nothing. False for such a repeat. Report ids are kept
  // kReportDays days.
  bool CountOnce(const std::string& report, const std::string& ad, std::int64_t unixNow,
                 Event event);
  static constexpr std::int64_t kReportDays = 7;
  // A report id: 8 to 64 letters, digits or '-'.
  static bool IsReportId(const std::string& report);
  // Every counted advert and day, oldest day first, then by advert.
  std::vector<Row> Rows();

  std::int64_t PaidMicros(const std::string& ad);
  // 0 removes the advert's value.
  void SetPaidMicros(const std::string& ad, std::int64_t micros);
  // Adverts with a value, by id.
  std::vector<std::pair<std::string, std::int64_t>> PaidValues();

  // "YYYY-MM-DD" of the UTC day of `unixSeconds`.
  static std::string UtcDay(std::int64_t unixSeconds);

 private:
  static void AddOne(sqlite3* db, const std::string& ad, const std::string& day, Event event);

  SqliteAccess access_;
};

}  // namespace marbleth
