#pragma once
#include <set>
#include <string>

namespace marbleth {

// The emoji pictures the game can draw, by sprite name: each code point of
// the emoji in upper-case hexadecimal (4 digits below U+10000, 5 below
// U+100000, 8 above), joined by "-". Names are kept in lower case, as the
// picture files are named.
class SpriteIndex {
 public:
  SpriteIndex() = default;

  // Reads either an emoji index (a JSON array of entries with "unified" and
  // optional "skin_variations", as the emoji data package ships it; entries
  // flagged without a picture are left out) or a folder of <name>.png
  // pictures. Throws std::runtime_error when the path is neither.
  static SpriteIndex Load(const std::string& path);
  static SpriteIndex FromEmojiIndexText(const std::string& jsonText);
  static SpriteIndex FromNames(const std::set<std::string>& names);

  // The sprite name of one clue element (every code point counts).
  static std::string NameOf(const std::u32string& element);

  // `name` in either case.
  bool Has(const std::string& name) const;
  size_t Size() const { return names_.size(); }

 private:
  std::set<std::string> names_;  // lower case
};

}  // namespace marbleth
