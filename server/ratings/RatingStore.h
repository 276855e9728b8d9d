#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace marbleth {

class Database;

// Players' ratings of the game (table ratings in the server's SQLite file):
// one row per device, the latest rating replacing an earlier one.
class RatingStore {
 public:
  static constexpr std::size_t kMaxCommentBytes = 1000;

  struct Rating {
    std::string deviceId;
    int stars = 0;  // 1..5
    std::string comment;
    std::int64_t updated = 0;  // Unix seconds
  };

  explicit RatingStore(Database& database);
  void Put(const Rating& rating);
  // Every rating, newest first.
  std::vector<Rating> All();

 private:
  Database& database_;
};

}  // namespace marbleth
