#pragma once
#include <cstdint>
#include <string>

#include "server/ServerSettings.h"
#include "server/ads/AdCounts.h"

namespace marbleth {

// Writes a small advert catalogue into the settings' web folder: two
// rewarded adverts ("wheel", "hebrew"), one full-screen one ("coins"), and
// entries the catalogue must leave out (a missing creative, a bad kind, a
// repeated id, a path outside ads/).
void WriteAdTestSite(const ServerSettings& settings);

// Hands `ad` out at `unixTime` and counts `event` of it then, as a device
// reporting it would.
void CountServed(AdCounts& counts, const std::string& ad, std::int64_t unixTime,
                 AdCounts::Event event);

}  // namespace marbleth
