#pragma once
#include <optional>
#include <string>

namespace marbleth {

// The flag pictures: "flags/" followed by a two-letter upper-case code names
// the picture of that country's flag (the site's flags/xx.png, made from the
// emoji flag), and "flags/WW" the globe, for players of no known country.
// Codes without an emoji flag have no picture. The pages load a flag when it
// is first shown, so flags cost nothing until a leaderboard shows them.
class FlagImages {
 public:
  static constexpr const char* kPrefix = "flags/";
  static constexpr const char* kWorldCode = "WW";

  // The picture name ("flags/FR") for an image node's sprite, or none when
  // there is no such picture: an unknown code, or a file the site lacks.
  static std::optional<std::string> Load(const std::string& resourceName);
  static bool HasFlag(const std::string& code);
};

}  // namespace marbleth
