#include "progression/MenuTexts.h"

#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

std::string MenuTexts::Get(const std::string& key) {
  const LanguageTexts* texts = Languagecontroller::FindKey(key);
  return texts ? Languagecontroller::Lookup(*texts) : key;
}

void MenuTexts::Localize(Text& text, const std::string& key) {
  if (const LanguageTexts* texts = Languagecontroller::FindKey(key)) {
    Languagecontroller::Localize(text, *texts);
  } else {
    text.SetText(key);
  }
}

}  // namespace marbleth
