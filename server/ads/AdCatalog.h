#pragma once
#include <optional>
#include <string>
#include <vector>

namespace marbleth {

// One house advert: a creative page of the site shown full screen for
// `seconds`.
struct HouseAd {
  std::string id;        // "play-hebrew": lower-case letters, digits and "-"
  std::string kind;      // "rewarded" or "interstitial"
  std::string creative;  // site path, "ads/<name>.html"
  int seconds = 0;       // kMinSeconds to kMaxSeconds
};

// The house adverts the site ships: the file ads/catalog.json of the web
// folder, written by scripts/make-ads next to the creatives:
//   {"ads": [{"id": "...", "kind": "rewarded", "creative": "ads/x.html",
//             "seconds": 10}, ...]}
// Read again on each call, so a new release of the site brings its own
// adverts. Entries that are malformed, repeat an id, or whose creative is
// not a regular file of the web folder are left out; a missing or broken
// file is an empty catalogue.
class AdCatalog {
 public:
  static constexpr int kMinSeconds = 3;
  static constexpr int kMaxSeconds = 60;
  static constexpr const char* kFile = "ads/catalog.json";

  static std::vector<HouseAd> Load(const std::string& webDir);
  static std::optional<HouseAd> Find(const std::vector<HouseAd>& ads, const std::string& id);

  static bool IsKind(const std::string& kind);
  static bool IsAdId(const std::string& id);
};

}  // namespace marbleth
