#pragma once
#include <string>

namespace marbleth {

class DocumentStore;
struct ServerSettings;

// Loads the built-in content (the game's resource "db":
// {"General": {"generalData": {...}, "data_en": {...}, ...}}) into the
// document store, so that online and offline starts see the same content.
// Only documents the store does not hold yet are created: a document an
// operator published is never overwritten. Safe to run on every start and
// from several servers at once (each document is created at most once).
class ContentSeeder {
 public:
  static constexpr const char* kCollection = "General";

  struct Report {
    bool found = false;  // false: no file at the path, nothing was loaded
    int created = 0;     // documents added to the store
    int kept = 0;        // documents the store already held
  };

  // The content file of `settings`: --content when given, else the web
  // folder's resources/db.json (the site ships it there), else
  // assets/resources/db.json of the working folder (a source checkout).
  static std::string ContentPath(const ServerSettings& settings);

  // Creates the missing documents of the file at `path`. A missing file is
  // no error (Report::found is false). Throws std::runtime_error, before
  // writing anything, when the file cannot be read or is not such a
  // resource; StorageError when the store fails.
  static Report Seed(DocumentStore& store, const std::string& path);
};

}  // namespace marbleth
