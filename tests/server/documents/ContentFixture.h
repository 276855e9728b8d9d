#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/Database.h"
#include "server/storage/Storage.h"
#include "tests/server/TempDir.h"
#include "tools/SpriteIndex.h"

namespace marbleth {

// The repository's built-in content and a store of its own in a temporary
// SQLite file, for the seeding and publishing tests.
class ContentFixture {
 public:
  ContentFixture();

  // assets/resources/db.json of the source tree.
  static std::string ResourcePath();
  // The documents under "General" of that resource.
  static const nlohmann::json& Resource();
  // The pictures the built-in content draws (assets/emoji-content.txt).
  static SpriteIndex ContentSprites();
  // A folder of empty <name>.png files for those pictures, under `dir`.
  static std::string WriteSpriteFolder(const TempDir& dir);

  // data_en with one more question in its first level.
  static nlohmann::json DataEnWithExtraQuestion(const std::string& answer = "OWL");

  DocumentStore& Documents() { return storage_->Documents(); }
  const TempDir& Dir() const { return dir_; }
  std::string DataDir() const { return (dir_.Path() / "data").string(); }

 private:
  TempDir dir_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<Storage> storage_;
};

}  // namespace marbleth
