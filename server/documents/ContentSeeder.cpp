/*
 * Copies the documents of a content file into the store, leaving those already there as they are.
 * Seed has DocumentsOf read and check the whole file before its first Create, so a damaged file
 * stores nothing. A store failure midway leaves the documents created so far, and a later run
 * counts those as kept.
 */
#include "server/documents/ContentSeeder.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "server/ServerSettings.h"
#include "server/documents/DocumentAddress.h"
#include "server/documents/DocumentBody.h"
#include "server/storage/DocumentStore.h"

namespace marbleth {

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that cannot be opened fails here without reaching its end. An empty file passes and is
  // refused later as not being JSON.
  if (!in && !in.eof()) throw std::runtime_error("cannot read the content file " + path);
  return text.str();
}

// The documents under "General", checked whole before any is stored.
nlohmann::json DocumentsOf(const std::string& path) {
  std::string error;
  std::optional<nlohmann::json> resource = DocumentBody::Parse(ReadWholeFile(path), error);
  if (!resource) throw std::runtime_error("the content file " + path + ": " + error);
  const auto general = resource->find(ContentSeeder::kCollection);
  if (general == resource->end() || !general->is_object()) {
    throw std::runtime_error("the content file " + path + " has no \"General\" map");
  }
  for (const auto& [name, document] : general->items()) {
    // This is the name rule of /doc/ addresses, so each seeded document can be named in a request.
    if (!DocumentAddress::IsValidName(name) || !document.is_object()) {
      throw std::runtime_error("the content file " + path + ": \"" + name + "\" is not a document");
    }
  }
  return *general;
}

}  // namespace

std::string ContentSeeder::ContentPath(const ServerSettings& settings) {
  if (!settings.contentPath.empty()) return settings.contentPath;
  if (!settings.webDir.empty()) {
    // A webDir of "site" gives site/resources/db.json.
    return (std::filesystem::path(settings.webDir) / "resources" / "db.json").string();
  }
  return "assets/resources/db.json";
}

ContentSeeder::Report ContentSeeder::Seed(DocumentStore& store, const std::string& path) {
  Report report;
  std::error_code error;
  // The overload with an error code returns false instead of throwing, so a folder or a path that
  // cannot be examined counts as not found too.
  if (!std::filesystem::is_regular_file(path, error)) return report;
  report.found = true;
  const nlohmann::json documents = DocumentsOf(path);
  for (const auto& [name, document] : documents.items()) {
    if (store.Create(kCollection, name, document)) {
      ++report.created;
    } else {
      ++report.kept;
    }
  }
  return report;
}

}  // namespace marbleth
