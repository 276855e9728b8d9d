#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace marbleth {

class Database;

// Invitation short links in the server's SQLite file (table short_links):
// a random 128-bit token (32 hex digits) per device id. The token is the
// only way to a link: there is no listing.
class ShortLinkStore {
 public:
  // Creates the table when missing.
  explicit ShortLinkStore(Database& database);

  // The token for `udid`, made on first use and the same afterwards.
  std::string TokenFor(const std::string& udid, std::int64_t unixNow);
  // The device id behind `token`, or nothing.
  std::optional<std::string> Resolve(const std::string& token);

 private:
  Database& database_;
};

}  // namespace marbleth
