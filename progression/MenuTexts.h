#pragma once
#include <string>

namespace marbleth {

class Text;

// Interface texts by key name, for code that holds the key as a string
// (a pop-up id table, a remote setting). Goes through Languagecontroller.
class MenuTexts {
 public:
  // The key's text in the current interface language, or the key itself
  // when the table has no such key.
  static std::string Get(const std::string& key);
  // Languagecontroller::Localize with the key of that name; an unknown key
  // is shown as it is.
  static void Localize(Text& text, const std::string& key);
};

}  // namespace marbleth
