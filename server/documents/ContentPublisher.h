#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/SpriteIndex.h"

namespace marbleth {

class DocumentStore;

// Publishes a new version of one content database ("data_en", ...) to the
// document store: validates it (ContentValidator, with the stored general
// settings), stores it whole in "General", then raises that database's
// "version" in the general settings' "dbInfo" and their "generalDBVersion"
// by one, in one atomic step. Running games take the new settings at their
// next start (they do only when generalDBVersion grows), see the newer
// dbInfo version and merge the new document into the player's progress.
// The database is written before it is announced, so a game never reads an
// announced version it cannot get.
class ContentPublisher {
 public:
  static constexpr const char* kCollection = "General";
  static constexpr const char* kGeneralDocument = "generalData";

  struct Result {
    bool published = false;
    // Why it was refused: every validation fault, or what is missing.
    std::vector<std::string> faults;
    long long databaseVersion = 0;  // the database's dbInfo version afterwards
    double generalVersion = 0;      // generalDBVersion afterwards
  };

  ContentPublisher(DocumentStore& store, SpriteIndex sprites);

  // Stores nothing when anything is refused. Throws StorageError when the
  // store fails.
  Result Publish(const std::string& database, const nlohmann::json& document);

  // `general` with the dbInfo version of `database` and generalDBVersion
  // one higher; nothing when it has no dbInfo entry for `database` or no
  // numeric generalDBVersion.
  static std::optional<nlohmann::json> BumpVersions(const nlohmann::json& general,
                                                    const std::string& database);

 private:
  std::vector<std::string> Validate(const nlohmann::json& general, const std::string& database,
                                    const nlohmann::json& document) const;

  DocumentStore& store_;
  SpriteIndex sprites_;
};

}  // namespace marbleth
