#pragma once
#include <string>

namespace marbleth {

class Text;

// The English texts of the keys the menu frame shows, until the full
// language table takes over (then Localize goes through it).
class MenuTexts {
 public:
  // The text of a key, or the key itself when it is not known here.
  static std::string Get(const std::string& key);
  // Sets the element's text to the key's text.
  static void Localize(Text& text, const std::string& key);
};

}  // namespace marbleth
