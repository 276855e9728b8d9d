#include "progression/LevelTitle.h"

#include "core/LevelProgress.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

// " " and the number (built in two steps: GCC 12 misreads the one-line
// concatenation at -O3 as an overlapping copy).
std::string NumberSuffix(int number) {
  std::string suffix = " ";
  suffix += std::to_string(number);
  return suffix;
}

}  // namespace

// An empty string also finds no such character and counts as blank; a tab does not.
bool LevelTitle::IsBlank(const std::string& title) {
  return title.find_first_not_of(' ') == std::string::npos;
}

void LevelTitle::Show(Text& text, const LevelProgress& level) {
  if (level.isVip && level.titleLang && !level.titleLang->empty()) {
    const auto& titles = *level.titleLang;
    auto own = titles.find(Languagecontroller::GetCurrentLangString());
    if (own != titles.end()) {
      Languagecontroller::ShowInLanguage(text, own->second);
      return;
    }
    auto other = titles.find("en");
    // A level titled in other languages only still gets a title.
    if (other == titles.end()) other = titles.begin();
    text.SetRightToLeft(false);
    text.SetText(other->second);
    return;
  }
  if (IsBlank(level.title)) {
    Languagecontroller::Localize(text, Languagecontroller::level_title,
                                 NumberSuffix(level.levelNum));
    text.SetText(Languagecontroller::FixRTLNumbers(text.text()));
    return;
  }
  Languagecontroller::ShowInLanguage(text, level.title);
}

}  // namespace marbleth
