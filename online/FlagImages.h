#pragma once
#include <optional>
#include <string>

namespace marbleth {

// The flag pictures: "flags/" followed by a two-letter code names the emoji
// picture of that country's flag (two regional indicator letters), and
// "flags/WW" the globe, for players of no known country. Codes without an
// emoji flag have no picture.
class FlagImages {
 public:
  static constexpr const char* kPrefix = "flags/";
  static constexpr const char* kWorldSprite = "1F30D";

  // The emoji sprite name of the picture ("1F1EB-1F1F7" for "flags/FR"), or
  // none when there is no such picture.
  static std::optional<std::string> Load(const std::string& resourceName);
  static bool HasFlag(const std::string& code);
};

}  // namespace marbleth
