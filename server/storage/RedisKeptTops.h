#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "server/storage/LeaderboardStore.h"

namespace marbleth {

// The best rows of Redis boards as last read, each with the board's version
// at that read. The board's version key changes whenever a write reaches
// its best kDepth rows (world or country), whichever server made it, so
// rows kept under the version Redis still has are the board's rows. A read
// then costs one GET instead of the rows.
// Thread-safe. At most kMaxEntries lists are kept; past that all go.
class RedisKeptTops {
 public:
  static constexpr std::size_t kDepth = 1000;  // reads of more rows are not kept
  static constexpr std::size_t kMaxEntries = 512;

  using Rows = std::shared_ptr<const std::vector<LeaderboardEntry>>;

  struct Versioned {
    std::string version;
    Rows rows;  // null when nothing is kept
  };

  // The rows kept for this read, with the version they were read at.
  Versioned Latest(const LeaderboardKey& key, const std::string& country, std::size_t limit) const;
  // The rows kept for this read under `version`, or nothing.
  Rows Find(const LeaderboardKey& key, const std::string& country, std::size_t limit,
            const std::string& version) const;
  void Keep(const LeaderboardKey& key, const std::string& country, std::size_t limit,
            const std::string& version, std::vector<LeaderboardEntry> rows);

 private:
  using Id = std::tuple<std::string, std::string, std::string, std::size_t>;
  mutable std::mutex mutex_;
  std::map<Id, Versioned> kept_;
};

}  // namespace marbleth
