/*
 * Builds the list of adverts from a JSON file in the web folder, checking each entry before
 * letting it in. Load reads the file under a size cap, parses it without exceptions, then passes
 * each entry through ParseEntry for its form and CreativeExists for its page. A bad entry is
 * skipped and the rest still load, while an unusable file gives an empty list. Nothing is kept
 * between calls.
 */
#include "server/ads/AdCatalog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

namespace marbleth {

namespace {

constexpr std::size_t kMaxCatalogBytes = 256 * 1024;
constexpr std::size_t kMaxIdLength = 40;

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
    return std::nullopt;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxCatalogBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return std::nullopt;
  return text.str();
}

bool IsCreativePath(const std::string& path) {
  static const std::regex pattern("ads/[a-z0-9][a-z0-9-]{0,63}\\.html");
  // The whole string must match, and the name part allows no slash or dot: "ads/play-1.html"
  // passes, "ads/../x.html" does not.
  return std::regex_match(path, pattern);
}

// A creative is served only as a plain file of the web folder (the static
// file server follows no symbolic links either).
bool CreativeExists(const std::string& webDir, const std::string& creative) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::path(webDir) / "ads";
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return false;
  return fs::is_regular_file(fs::symlink_status(fs::path(webDir) / creative, ec));
}

std::optional<HouseAd> ParseEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto id = entry.find("id");
  auto kind = entry.find("kind");
  auto creative = entry.find("creative");
  auto seconds = entry.find("seconds");
  if (id == entry.end() || kind == entry.end() || creative == entry.end() ||
      seconds == entry.end()) {
    return std::nullopt;
  }
  // Types are checked before any get, which would throw on a mismatch. A length written as 10.0 is
  // not an integer and is refused.
  if (!id->is_string() || !kind->is_string() || !creative->is_string() ||
      !seconds->is_number_integer()) {
    return std::nullopt;
  }
  HouseAd ad;
  ad.id = id->get<std::string>();
  ad.kind = kind->get<std::string>();
  ad.creative = creative->get<std::string>();
  // Range-checked at full width before the cast to int: 4294967306 could otherwise shrink to 10
  // and pass.
  const auto length = seconds->get<long long>();
  if (!AdCatalog::IsAdId(ad.id) || !AdCatalog::IsKind(ad.kind) || !IsCreativePath(ad.creative) ||
      length < AdCatalog::kMinSeconds || length > AdCatalog::kMaxSeconds) {
    return std::nullopt;
  }
  ad.seconds = static_cast<int>(length);
  return ad;
}

}  // namespace

bool AdCatalog::IsKind(const std::string& kind) {
  return kind == "rewarded" || kind == "interstitial";
}

bool AdCatalog::IsAdId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
}

std::vector<HouseAd> AdCatalog::Load(const std::string& webDir) {
  std::vector<HouseAd> ads;
  if (webDir.empty()) return ads;
  std::optional<std::string> text = ReadSmallFile(std::filesystem::path(webDir) / kFile);
  if (!text) return ads;
  // With false as the last argument, broken JSON gives a discarded value instead of an exception,
  // and the object test below catches it.
  nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  if (!document.is_object()) return ads;
  auto list = document.find("ads");
  if (list == document.end() || !list->is_array()) return ads;
  std::set<std::string> seen;
  for (const auto& entry : *list) {
    std::optional<HouseAd> ad = ParseEntry(entry);
    if (!ad || seen.count(ad->id) != 0 || !CreativeExists(webDir, ad->creative)) continue;
    // Recorded only once the entry has passed every check, so a rejected entry does not block a
    // later one with the same id. The id is copied before the move below empties ad.
    seen.insert(ad->id);
    ads.push_back(std::move(*ad));
  }
  return ads;
}

std::optional<HouseAd> AdCatalog::Find(const std::vector<HouseAd>& ads, const std::string& id) {
  for (const auto& ad : ads) {
    if (ad.id == id) return ad;
  }
  return std::nullopt;
}

}  // namespace marbleth
