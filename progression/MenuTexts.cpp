/*
 * Looks up menu texts in a fixed key-to-English table and writes them into text elements; a key
 * without an entry is shown as it stands, which makes the gap visible on screen.
 */
#include "progression/MenuTexts.h"

#include <map>

#include "platform/Text.h"

namespace marbleth {

std::string MenuTexts::Get(const std::string& key) {
  static const std::map<std::string, std::string> kTexts = {
      {"no_internet_title", "NO INTERNET"},
      {"no_internet_description", "PLEASE CHECK YOUR INTERNET CONNECTION"},
      {"no_internet_try_again", "TRY AGAIN"},
      {"no_ads_available_title", "NO VIDEO AVAILABLE"},
      {"no_ads_available_button", "TRY AGAIN"},
  };
  auto it = kTexts.find(key);
  return it == kTexts.end() ? key : it->second;
}

void MenuTexts::Localize(Text& text, const std::string& key) {
  text.SetText(Get(key));
}

}  // namespace marbleth
