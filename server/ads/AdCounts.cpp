#include "server/ads/AdCounts.h"

#include <sqlite3.h>

#include <ctime>

#include "server/RandomToken.h"
#include "server/Statement.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {

const std::vector<std::vector<const char*>>& SchemaSteps() {
  static const std::vector<std::vector<const char*>> steps{
      {
          "CREATE TABLE ad_counts ("
          " ad TEXT NOT NULL, day TEXT NOT NULL,"
          " impressions INTEGER NOT NULL DEFAULT 0, completions INTEGER NOT NULL DEFAULT 0,"
          " PRIMARY KEY (ad, day)) WITHOUT ROWID",
          "CREATE TABLE ad_paid (ad TEXT PRIMARY KEY NOT NULL, micros INTEGER NOT NULL)"
          " WITHOUT ROWID",
      },
      {
          "CREATE TABLE ad_reports (report TEXT PRIMARY KEY NOT NULL, at INTEGER NOT NULL)"
          " WITHOUT ROWID",
          "CREATE INDEX ad_reports_at ON ad_reports (at)",
      },
      {
          // A serve counts each event once, so the client's own report ids
          // are no longer needed.
          "DROP TABLE ad_reports",
          "CREATE TABLE ad_serves ("
          " serve TEXT PRIMARY KEY NOT NULL, device TEXT NOT NULL, ad TEXT NOT NULL,"
          " at INTEGER NOT NULL,"
          " impression INTEGER NOT NULL DEFAULT 0, completion INTEGER NOT NULL DEFAULT 0)"
          " WITHOUT ROWID",
          "CREATE INDEX ad_serves_at ON ad_serves (at)",
      },
  };
  return steps;
}

}  // namespace

AdCounts::AdCounts(Database& database) : access_(database) {
  access_.EnsureSchema("ads", SchemaSteps());
}

std::string AdCounts::Serve(const std::string& device, const std::string& ad,
                            std::int64_t unixNow) {
  const std::string serve = RandomToken::Hex(16);
  access_.Run([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    Statement(db, "DELETE FROM ad_serves WHERE at < ?1").Bind(1, unixNow - kServeSeconds).Run();
    Statement(db, "INSERT INTO ad_serves (serve, device, ad, at) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, serve)
        .Bind(2, device)
        .Bind(3, ad)
        .Bind(4, unixNow)
        .Run();
    transaction.Commit();
  });
  return serve;
}

AdCounts::Served AdCounts::CountServed(const std::string& serve, const std::string& device,
                                       const std::string& ad, std::int64_t unixNow, Event event) {
  return access_.Run([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    const Served whose = Whose(db, serve, device, ad, unixNow);
    if (whose != Served::Counted) return whose;
    // The event's flag goes from 0 to 1 once; a second report changes nothing.
    const char* mark =
        event == Event::Impression
            ? "UPDATE ad_serves SET impression = 1 WHERE serve = ?1 AND impression = 0"
            : "UPDATE ad_serves SET completion = 1 WHERE serve = ?1 AND completion = 0";
    Statement(db, mark).Bind(1, serve).Run();
    if (sqlite3_changes(db) != 1) return Served::Repeat;
    AddOne(db, ad, UtcDay(unixNow), event);
    transaction.Commit();
    return Served::Counted;
  });
}

AdCounts::Served AdCounts::Whose(sqlite3* db, const std::string& serve, const std::string& device,
                                 const std::string& ad, std::int64_t unixNow) {
  Statement query(db, "SELECT device, ad FROM ad_serves WHERE serve = ?1 AND at >= ?2");
  query.Bind(1, serve).Bind(2, unixNow - kServeSeconds);
  if (!query.Step()) return Served::Unknown;
  if (query.ColumnText(0) != device) return Served::OtherDevice;
  if (query.ColumnText(1) != ad) return Served::OtherAdvert;
  return Served::Counted;
}

void AdCounts::AddOne(sqlite3* db, const std::string& ad, const std::string& day, Event event) {
  const char* sql = event == Event::Impression
                        ? "INSERT INTO ad_counts (ad, day, impressions) VALUES (?1, ?2, 1)"
                          " ON CONFLICT (ad, day) DO UPDATE SET impressions = impressions + 1"
                        : "INSERT INTO ad_counts (ad, day, completions) VALUES (?1, ?2, 1)"
                          " ON CONFLICT (ad, day) DO UPDATE SET completions = completions + 1";
  Statement(db, sql).Bind(1, ad).Bind(2, day).Run();
}

bool AdCounts::IsServeId(const std::string& serve) {
  return serve.size() == 32 && serve.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::vector<AdCounts::Row> AdCounts::Rows() {
  return access_.Run([](sqlite3* db) {
    std::vector<Row> rows;
    Statement query(db, "SELECT day, ad, impressions, completions FROM ad_counts ORDER BY day, ad");
    while (query.Step()) {
      rows.push_back(
          Row{query.ColumnText(0), query.ColumnText(1), query.ColumnInt(2), query.ColumnInt(3)});
    }
    return rows;
  });
}

std::int64_t AdCounts::PaidMicros(const std::string& ad) {
  return access_.Run([&](sqlite3* db) {
    Statement query(db, "SELECT micros FROM ad_paid WHERE ad = ?1");
    query.Bind(1, ad);
    return query.Step() ? query.ColumnInt(0) : std::int64_t{0};
  });
}

void AdCounts::SetPaidMicros(const std::string& ad, std::int64_t micros) {
  access_.Run([&](sqlite3* db) {
    // Zero is kept as the absence of a row, which PaidMicros reads back as 0 and PaidValues leaves
    // out.
    if (micros == 0) {
      Statement(db, "DELETE FROM ad_paid WHERE ad = ?1").Bind(1, ad).Run();
      return;
    }
    Statement(db,
              "INSERT INTO ad_paid (ad, micros) VALUES (?1, ?2)"
              " ON CONFLICT (ad) DO UPDATE SET micros = excluded.micros")
        .Bind(1, ad)
        .Bind(2, micros)
        .Run();
  });
}

std::vector<std::pair<std::string, std::int64_t>> AdCounts::PaidValues() {
  return access_.Run([](sqlite3* db) {
    std::vector<std::pair<std::string, std::int64_t>> values;
    Statement query(db, "SELECT ad, micros FROM ad_paid ORDER BY ad");
    while (query.Step()) values.emplace_back(query.ColumnText(0), query.ColumnInt(1));
    return values;
  });
}

std::string AdCounts::UtcDay(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  // gmtime_r fills the caller's own struct, so concurrent calls share no buffer. 1766570000 gives
  // "2025-12-24"; thanks to the zero padding, sorting these texts sorts the dates.
  gmtime_r(&t, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

}  // namespace marbleth
