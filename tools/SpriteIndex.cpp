/*
 * Builds a set of lower-case picture names and answers whether a given name is in it. Load picks
 * the source by the kind of path: a folder gives its file stems, a file is read whole and parsed
 * as JSON. Both routes end in FromNames, which fills the set. NameOf spells in upper case, and Has
 * lowers its argument, so the two can be chained directly.
 */
#include "tools/SpriteIndex.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace marbleth {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An entry without the flag is taken to have a picture.
bool HasPicture(const nlohmann::json& entry) {
  const auto flag = entry.find("has_img_google");
  // A flag that is not a boolean also counts as a picture; the type test must come first because
  // get<bool>() throws on a mismatch.
  return flag == entry.end() || !flag->is_boolean() || flag->get<bool>();
}

void AddUnified(std::set<std::string>& names, const nlohmann::json& entry) {
  const auto unified = entry.find("unified");
  if (unified != entry.end() && unified->is_string() && HasPicture(entry)) {
    names.insert(Lower(unified->get<std::string>()));
  }
}

}  // namespace

SpriteIndex SpriteIndex::Load(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code, a missing path yields false instead of throwing, and the failed open below
  // reports it.
  std::error_code error;
  if (fs::is_directory(path, error)) {
    std::set<std::string> names;
    for (const auto& file : fs::directory_iterator(path, error)) {
      if (file.path().extension() == ".png") names.insert(Lower(file.path().stem().string()));
    }
    if (error) throw std::runtime_error("cannot list the picture folder " + path);
    return FromNames(names);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the emoji index " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return FromEmojiIndexText(text.str());
}

SpriteIndex SpriteIndex::FromEmojiIndexText(const std::string& jsonText) {
  // Without exceptions, malformed text gives a discarded value, which fails the array test too.
  const nlohmann::json index = nlohmann::json::parse(jsonText, nullptr, false);
  if (!index.is_array()) throw std::runtime_error("the emoji index is not a JSON array");
  std::set<std::string> names;
  for (const auto& entry : index) {
    if (!entry.is_object()) continue;
    AddUnified(names, entry);
    const auto skins = entry.find("skin_variations");
    if (skins == entry.end() || !skins->is_object()) continue;
    // Variations carry their own flag, so they can be added even when the base entry was skipped.
    for (const auto& [tone, variation] : skins->items()) {
      if (variation.is_object()) AddUnified(names, variation);
    }
  }
  return FromNames(names);
}

SpriteIndex SpriteIndex::FromNames(const std::set<std::string>& names) {
  SpriteIndex index;
  for (const std::string& name : names) index.names_.insert(Lower(name));
  return index;
}

std::string SpriteIndex::NameOf(const std::u32string& element) {
  std::string name;
  for (char32_t c : element) {
    if (!name.empty()) name += '-';
    // Zero-padded width: U+00A9 gives "00A9", U+1F600 gives "1F600", U+100000 gives "00100000".
    const int digits = c < 0x10000 ? 4 : c < 0x100000 ? 5 : 8;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(c));
    name += buffer;
  }
  return name;
}

bool SpriteIndex::Has(const std::string& name) const {
  return names_.count(Lower(name)) > 0;
}

}  // namespace marbleth
