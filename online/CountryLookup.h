#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/Routine.h"

namespace marbleth {

// The loader's country look-up: asks the country endpoint (the remote
// setting ipLink, 5-second time-out) for the player's two-letter code and
// stores it, remapped, as the player record's countryCode. A failed request
// or a body that is not exactly two characters changes nothing. `onDone`
// runs at the end in every case.
//
// The loader starts it on itself, so it stops if the loader goes first:
//   StartRoutine(CountryLookup::HandleCountryFlag([this] { ... }));
class CountryLookup {
 public:
  static constexpr double kTimeoutSeconds = 5.0;

  static Routine HandleCountryFlag(std::function<void()> onDone);
  // The code to store for a received body, or none when it is not a code:
  // "RE", "GP", "YT" -> "FR", "UK" -> "GB", "AX" -> "FI", any other
  // two-character text unchanged (no trimming, case kept).
  static std::optional<std::string> StoredCode(const std::string& body);
  // Whether a later start should look the country up again.
  static bool NeedsLookUp();
};

}  // namespace marbleth
