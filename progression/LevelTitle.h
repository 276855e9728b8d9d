#pragma once
#include <string>

namespace marbleth {

class Text;
struct LevelProgress;

// The title of a level as the level map and the question picker show it.
// A VIP level with a title map shows the entry for the interface language
// (through Languagecontroller::ShowInLanguage), else its "en" entry as it
// is, else its first entry. Any other level (or a VIP one with an empty map) shows its own title,
// or, when that is empty or only spaces, the localized "level_title", a space and its number
// (digits fixed for right-to-left languages).
class LevelTitle {
 public:
  static void Show(Text& text, const LevelProgress& level);
  // True when the title is empty or only spaces.
  static bool IsBlank(const std::string& title);
};

}  // namespace marbleth
