#pragma once
#include <string>

#include "server/ServerSettings.h"

namespace marbleth {

// Writes a small advert catalogue into the settings' web folder: two
// rewarded adverts ("wheel", "hebrew"), one full-screen one ("coins"), and
// entries the catalogue must leave out (a missing creative, a bad kind, a
// repeated id, a path outside ads/).
void WriteAdTestSite(const ServerSettings& settings);

}  // namespace marbleth
