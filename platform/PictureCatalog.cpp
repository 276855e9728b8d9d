/*
 * Turns a picture name into the site paths that might draw it and looks these up in one file list
 * held for the whole process. Candidates holds the naming rule; Exists and FileOf test its paths
 * in order, and WarmUp goes through FileOf. Before SetSiteFiles has run, Exists answers yes while
 * FileOf gives an empty path, so WarmUp hands nothing to the warmer.
 */
#include "platform/PictureCatalog.h"

#include <cctype>
#include <set>
#include <utility>

namespace marbleth {

namespace {

struct Catalog {
  // Tells an empty file list from one that was not set: after SetSiteFiles({}) ordinary names
  // count as missing.
  bool known = false;
  std::set<std::string> files;
  PictureCatalog::Warmer warmer;
};

Catalog& TheCatalog() {
  static Catalog catalog;
  return catalog;
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
  // which is undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsTwoLetters(const std::string& s) {
  return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
         std::isalpha(static_cast<unsigned char>(s[1]));
}

// "1f600", "0023-fe0f-20e3": hexadecimal parts of 2 to 6 digits.
bool IsEmojiName(const std::string& s) {
  size_t run = 0;
  for (char c : s) {
    if (c == '-') {
      if (run < 2) return false;
      run = 0;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      if (++run > 6) return false;
    } else {
      return false;
    }
  }
  // Rejects an empty name and a trailing "-", which both leave run at 0.
  return run >= 2;
}

bool IsBuiltInLook(const std::string& name) {
  const std::string lower = Lower(name);
  return lower.empty() || lower == "circle" || lower == "rounded";
}

}  // namespace

std::vector<std::string> PictureCatalog::Candidates(const std::string& name) {
  if (name.empty()) return {};
  const std::string flagPrefix = "flags/";
  if (name.compare(0, flagPrefix.size(), flagPrefix) == 0 &&
      IsTwoLetters(name.substr(flagPrefix.size()))) {
    return {"flags/" + Lower(name.substr(flagPrefix.size())) + ".png"};
  }
  // A "flags/" name without exactly two letters lands here too: "flags/abc" gives
  // ui/flags/abc.svg, then sprites/flags/abc.png.
  std::vector<std::string> files{"ui/" + name + ".svg", "sprites/" + name + ".png"};
  if (IsEmojiName(name)) files.push_back("emoji/" + Lower(name) + ".png");
  return files;
}

std::string PictureCatalog::FlagName(const std::string& countryCode) {
  if (!IsTwoLetters(countryCode)) return {};
  std::string upper = countryCode;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "flags/" + upper;
}

void PictureCatalog::SetSiteFiles(const std::vector<std::string>& files) {
  Catalog& catalog = TheCatalog();
  catalog.files = std::set<std::string>(files.begin(), files.end());
  catalog.known = true;
}

void PictureCatalog::Clear() {
  TheCatalog() = Catalog{};
}

bool PictureCatalog::Known() {
  return TheCatalog().known;
}

bool PictureCatalog::Exists(const std::string& name) {
  const Catalog& catalog = TheCatalog();
  // FileOf has no such exception for the built-in looks, so "circle" can exist here and still have
  // no file.
  if (!catalog.known || IsBuiltInLook(name)) return true;
  for (const std::string& file : Candidates(name)) {
    if (catalog.files.count(file)) return true;
  }
  return false;
}

std::string PictureCatalog::FileOf(const std::string& name) {
  const Catalog& catalog = TheCatalog();
  if (!catalog.known) return {};
  for (const std::string& file : Candidates(name)) {
    if (catalog.files.count(file)) return file;
  }
  return {};
}

void PictureCatalog::SetWarmer(Warmer warmer) {
  TheCatalog().warmer = std::move(warmer);
}

void PictureCatalog::WarmUp(const std::vector<std::string>& names) {
  const Catalog& catalog = TheCatalog();
  if (!catalog.warmer) return;
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    std::string file = FileOf(name);
    // insert copies the path into seen, so file is still whole when it is moved.
    if (!file.empty() && seen.insert(file).second) files.push_back(std::move(file));
  }
  if (!files.empty()) catalog.warmer(files);
}

}  // namespace marbleth
