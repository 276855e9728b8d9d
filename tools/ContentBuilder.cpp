#include "tools/ContentBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DataBase.h"

namespace marbleth {

namespace {

const char* const kGeneral = "generalData";

// Output position of a document: generalData, then the databases by their
// number, then anything else by name.
int Rank(const std::string& name) {
  if (name == kGeneral) return -1;
  const auto db = DataBaseFromName(name);
  return db ? static_cast<int>(*db) : 1000;
}

std::string Dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

// A document's top-level members in order; arrays one element per line.
void AppendDocument(std::string& out, const nlohmann::ordered_json& doc) {
  if (!doc.is_object()) {
    out += Dump(doc);
    return;
  }
  out += "{";
  bool firstMember = true;
  for (const auto& [key, value] : doc.items()) {
    if (!firstMember) out += ",";
    firstMember = false;
    out += "\n";
    out += Dump(nlohmann::ordered_json(key));
    out += ":";
    if (!value.is_array() || value.empty()) {
      out += Dump(value);
      continue;
    }
    out += "[";
    for (size_t i = 0; i < value.size(); ++i) {
      out += i ? ",\n" : "\n";
      out += Dump(value[i]);
    }
    out += "]";
  }
  out += "}";
}

}  // namespace

ContentBuilder::ContentBuilder(SpriteIndex sprites) : validator_(std::move(sprites)) {}

void ContentBuilder::Load(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    loadFaults_.push_back({folder, "", -1, "", "not a folder"});
    return;
  }
  std::vector<std::pair<std::string, std::string>> files;  // (name, path)
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const fs::path& path = entry.path();
    const std::string stem = path.stem().string();
    if (path.extension() != ".json") continue;
    if (stem == kGeneral || stem.rfind("data_", 0) == 0) files.emplace_back(stem, path.string());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return std::make_pair(Rank(a.first), a.first) < std::make_pair(Rank(b.first), b.first);
  });
  for (const auto& [name, path] : files) ReadDocument(path, name);
}

void ContentBuilder::ReadDocument(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    loadFaults_.push_back({name, "", -1, "", "cannot read " + path});
    return;
  }
  try {
    documents_.emplace_back(name, nlohmann::ordered_json::parse(text.str()));
  } catch (const nlohmann::json::exception& e) {
    loadFaults_.push_back({name, "", -1, "", std::string("not JSON: ") + e.what()});
  }
}

void ContentBuilder::Validate(bool requireAll) {
  for (const auto& [name, doc] : documents_) {
    // The validator reads the plain JSON type; member order does not matter to it.
    const nlohmann::json plain = nlohmann::json::parse(Dump(doc));
    if (name == kGeneral) {
      validator_.ValidateGeneral(plain);
    } else {
      validator_.ValidateDatabase(name, plain);
    }
  }
  validator_.CheckDatabaseSet(requireAll);
}

std::vector<ContentFault> ContentBuilder::Faults() const {
  std::vector<ContentFault> all = loadFaults_;
  all.insert(all.end(), validator_.Faults().begin(), validator_.Faults().end());
  return all;
}

std::vector<std::string> ContentBuilder::DocumentNames() const {
  std::vector<std::string> names;
  for (const auto& document : documents_) names.push_back(document.first);
  return names;
}

std::string ContentBuilder::ResourceText() const {
  std::string out = "{\"General\":{";
  bool first = true;
  for (const auto& [name, doc] : documents_) {
    if (!first) out += ",";
    first = false;
    out += "\n";
    out += Dump(nlohmann::ordered_json(name));
    out += ":";
    AppendDocument(out, doc);
  }
  out += "}}\n";
  return out;
}

std::string ContentBuilder::EmojiListText() const {
  std::string out;
  for (const std::string& name : validator_.SpritesUsed()) out += name + "\n";
  return out;
}

}  // namespace marbleth
