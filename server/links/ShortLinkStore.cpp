/*
 * Keeps one random token per device id in SQLite and looks it up in both directions.
 */
#include "server/links/ShortLinkStore.h"

#include "server/Database.h"
#include "server/RandomToken.h"
#include "server/Statement.h"

namespace marbleth {

namespace {
constexpr std::size_t kTokenBytes = 16;  // 128 bits
}

ShortLinkStore::ShortLinkStore(Database& database) : database_(database) {
  database_.WithConnection([](sqlite3* db) {
    Statement(db,
              "CREATE TABLE IF NOT EXISTS short_links ("
              " token TEXT PRIMARY KEY, udid TEXT NOT NULL UNIQUE, created INTEGER NOT NULL)")
        .Run();
  });
}

std::string ShortLinkStore::TokenFor(const std::string& udid, std::int64_t unixNow) {
  // Made on each call, and dropped when the id already has a token.
  std::string fresh = RandomToken::Hex(kTokenBytes);
  return database_.WithConnection([&](sqlite3* db) {
    // The UNIQUE udid decides between first and repeated use: a conflict leaves the old row alone,
    // and the SELECT reads whichever token is stored. Returning fresh directly would hand out a
    // token that is not in the table.
    Statement insert(db,
                     "INSERT INTO short_links (token, udid, created) VALUES (?, ?, ?)"
                     " ON CONFLICT(udid) DO NOTHING");
    insert.Bind(1, fresh).Bind(2, udid).Bind(3, unixNow).Run();
    Statement select(db, "SELECT token FROM short_links WHERE udid = ?");
    select.Bind(1, udid);
    select.Step();
    return select.ColumnText(0);
  });
}

std::optional<std::string> ShortLinkStore::Resolve(const std::string& token) {
  return database_.WithConnection([&](sqlite3* db) -> std::optional<std::string> {
    Statement select(db, "SELECT udid FROM short_links WHERE token = ?");
    select.Bind(1, token);
    if (!select.Step()) return std::nullopt;
    return select.ColumnText(0);
  });
}

}  // namespace marbleth
