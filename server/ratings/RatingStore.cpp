/*
 * Keeps one rating per device in a table that the constructor creates when it is missing. Put
 * inserts or overwrites a device's row, and All reads the whole table back. Neither checks the
 * values, so the caller must keep to the star range and the comment limit.
 */
#include "server/ratings/RatingStore.h"

#include "server/Database.h"
#include "server/Statement.h"

namespace marbleth {

RatingStore::RatingStore(Database& database) : database_(database) {
  database_.WithConnection([](sqlite3* db) {
    Statement(db,
              "CREATE TABLE IF NOT EXISTS ratings ("
              " device_id TEXT PRIMARY KEY, stars INTEGER NOT NULL,"
              " comment TEXT NOT NULL, updated INTEGER NOT NULL)")
        .Run();
  });
}

void RatingStore::Put(const Rating& rating) {
  database_.WithConnection([&](sqlite3* db) {
    // A conflict on the device id replaces all three other columns, so a new rating with an empty
    // comment clears the earlier comment.
    Statement(db,
              "INSERT INTO ratings (device_id, stars, comment, updated) VALUES (?, ?, ?, ?)"
              " ON CONFLICT(device_id) DO UPDATE SET stars = excluded.stars,"
              " comment = excluded.comment, updated = excluded.updated")
        .Bind(1, rating.deviceId)
        .Bind(2, static_cast<std::int64_t>(rating.stars))
        .Bind(3, rating.comment)
        .Bind(4, rating.updated)
        .Run();
  });
}

std::vector<RatingStore::Rating> RatingStore::All() {
  return database_.WithConnection([](sqlite3* db) {
    // The device id settles equal times, which keeps the order repeatable.
    Statement select(db,
                     "SELECT device_id, stars, comment, updated FROM ratings"
                     " ORDER BY updated DESC, device_id");
    std::vector<Rating> all;
    while (select.Step()) {
      all.push_back({select.ColumnText(0), static_cast<int>(select.ColumnInt(1)),
                     select.ColumnText(2), select.ColumnInt(3)});
    }
    return all;
  });
}

}  // namespace marbleth
