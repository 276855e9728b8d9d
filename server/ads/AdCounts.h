#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/storage/SqliteAccess.h"

namespace marbleth {

// Impressions and completions of the house adverts per advert and UTC day,
// the value an operator gives an advert (paid micro-units, 0 unless set)
// and the adverts handed out lately, each under a serve id of its own, in
// the server's SQLite file (tables ad_counts, ad_paid and ad_serves;
// version "schema.ads"). Only an advert handed out counts, once per event
// of its serve: a client cannot count what it was never shown, and a
// retry whose answer was lost counts nothing. Thread-safe; storage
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

  // What became of an event reported under a serve id.
  enum class Served {
    Counted,      // counted for the advert and the UTC day of its report
    Repeat,       // this event of the serve was counted before: nothing more
    Unknown,      // never handed out, or expired
    OtherDevice,  // handed to another device
    OtherAdvert,  // handed out for another advert
  };

  // Hands `ad` to `device` at `unixNow`: a new serve id (32 hex digits),
  // kept kServeSeconds. Forgets the serves that have expired.
  std::string Serve(const std::string& device, const std::string& ad, std::int64_t unixNow);
  // Counts `event` of the serve in the UTC day of `unixNow` when the serve
  // was handed to `device` for `ad`, has not expired and has not had this
  // event counted yet.
  Served CountServed(const std::string& serve, const std::string& device, const std::string& ad,
                     std::int64_t unixNow, Event event);
  // Long enough for a report held back by a day offline; short enough that
  // the serves handed out lately stay a bounded table.
  static constexpr std::int64_t kServeSeconds = 2 * 86400;
  // The shape of a serve id Serve makes.
  static bool IsServeId(const std::string& serve);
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
  // Counted when the live serve is `device`'s for `ad`, else why not.
  static Served Whose(sqlite3* db, const std::string& serve, const std::string& device,
                      const std::string& ad, std::int64_t unixNow);
  static void AddOne(sqlite3* db, const std::string& ad, const std::string& day, Event event);

  SqliteAccess access_;
};

}  // namespace marbleth
