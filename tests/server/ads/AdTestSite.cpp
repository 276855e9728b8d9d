#include "tests/server/ads/AdTestSite.h"

#include <filesystem>
#include <fstream>

namespace marbleth {

namespace {

// Creates the parent folder first, because opening a file for writing does not, and replaces a
// file already there.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

void CountServed(AdCounts& counts, const std::string& ad, std::int64_t unixTime,
                 AdCounts::Event event) {
  const std::string serve = counts.Serve("test-device", ad, unixTime);
  counts.CountServed(serve, "test-device", ad, unixTime, event);
}

void WriteAdTestSite(const ServerSettings& settings) {
  const std::filesystem::path web = settings.webDir;
  Write(web / "ads/wheel.html", "<p>Spin the lucky wheel</p>");
  Write(web / "ads/hebrew.html", "<p>Play in Hebrew!</p>");
  Write(web / "ads/coins.html", "<p>Coins</p>");
  // Has to exist, so that the "page" entry is dropped for lying outside `ads/` and not for a
  // missing file.
  Write(web / "index.html", "<p>game</p>");
  // Each bad entry breaks just one rule, so one that slips through points to its cause. "long"
  // fails on its 600 seconds and "Caps" on its capital letter.
  Write(web / "ads/catalog.json", R"({"ads": [
    {"id": "wheel", "kind": "rewarded", "creative": "ads/wheel.html", "seconds": 8},
    {"id": "hebrew", "kind": "rewarded", "creative": "ads/hebrew.html", "seconds": 10},
    {"id": "coins", "kind": "interstitial", "creative": "ads/coins.html", "seconds": 6},
    {"id": "gone", "kind": "rewarded", "creative": "ads/gone.html", "seconds": 8},
    {"id": "odd", "kind": "banner", "creative": "ads/wheel.html", "seconds": 8},
    {"id": "wheel", "kind": "interstitial", "creative": "ads/coins.html", "seconds": 8},
    {"id": "page", "kind": "interstitial", "creative": "index.html", "seconds": 8},
    {"id": "long", "kind": "interstitial", "creative": "ads/coins.html", "seconds": 600},
    {"id": "Caps", "kind": "interstitial", "creative": "ads/coins.html", "seconds": 8}
  ]})");
}

}  // namespace marbleth
