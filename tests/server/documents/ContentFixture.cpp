/*
 * Supplies the seeding and publishing tests with the repository's content and a database of their
 * own. The static helpers read the source tree through MARBLETH_SOURCE_DIR and need no instance,
 * while constructing a fixture opens a new SQLite store in a temporary folder. That store starts
 * without content; a test that wants some has to seed it.
 */
#include "tests/server/documents/ContentFixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace marbleth {

namespace {

// A file that cannot be opened gives an empty string and no error here; for the resource file, the
// JSON parser then throws.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> ContentSpriteNames() {
  std::set<std::string> names;
  std::istringstream lines(
      ReadText(std::string(MARBLETH_SOURCE_DIR) + "/assets/emoji-content.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.insert(line);
  }
  return names;
}

}  // namespace

// SQLite creates a missing database file but not its folder, so the directory comes first. The
// storage works on the open database, which therefore has to be made before it and outlive it.
ContentFixture::ContentFixture() {
  std::filesystem::create_directories(DataDir());
  database_ = std::make_unique<Database>(DataDir() + "/marbleth.sqlite");
  storage_ = Storage::Open("", *database_);
}

std::string ContentFixture::ResourcePath() {
  return std::string(MARBLETH_SOURCE_DIR) + "/assets/resources/db.json";
}

const nlohmann::json& ContentFixture::Resource() {
  // Parsed on the first call and kept until the program ends, so the returned reference stays
  // valid. C++ makes this initialisation safe when several threads call at once, as the publisher
  // test does.
  static const nlohmann::json resource = nlohmann::json::parse(ReadText(ResourcePath()))["General"];
  return resource;
}

SpriteIndex ContentFixture::ContentSprites() {
  return SpriteIndex::FromNames(ContentSpriteNames());
}

std::string ContentFixture::WriteSpriteFolder(const TempDir& dir) {
  for (const std::string& name : ContentSpriteNames()) dir.Write("emoji/" + name + ".png", "");
  return (dir.Path() / "emoji").string();
}

nlohmann::json ContentFixture::DataEnWithExtraQuestion(const std::string& answer) {
  nlohmann::json document = Resource()["data_en"];
  const nlohmann::json& level = document["levels"][0];
  nlohmann::json question = document["questions_list"][0];
  // The question is a copy of the first one, moved to the first level by taking that level's
  // number and topic. It goes to the end of the list, where tests reach it with back().
  question["levelNum"] = level["levelNum"];
  question["topicId"] = level["topicId"];
  question["id"] = 9001;
  question["answerTxt"] = answer;
  question["category"] = "Bird";
  document["questions_list"].push_back(question);
  return document;
}

}  // namespace marbleth
