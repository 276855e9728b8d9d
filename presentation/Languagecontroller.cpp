#include "presentation/Languagecontroller.h"

#include <algorithm>

#include "common/Utf8.h"
#include "content/GameData.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "presentation/ArabicShaper.h"

namespace marbleth {

namespace {

// Characters whose runs FixRTLNumbers reverses: digits, unaccented Latin
// letters, question mark, full stop and both parentheses.
bool IsKeptForRightToLeft(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '?' ||
         c == '.' || c == '(' || c == ')';
}

bool IsTableIndex(int language) {
  return language >= 0 && language < kLanguageCount;
}

// Right-to-left off, the text, then the language's own treatment (step 3
// and 4 of Localize).
void ApplyLanguage(Text& element, const std::string& text, int language) {
  // An element last filled in Hebrew still has right-to-left on, so it is cleared before the new
  // text goes in.
  element.SetRightToLeft(false);
  element.SetText(text);
  if (language == Languagecontroller::kHebrew) {
    element.SetRightToLeft(true);
    element.SetCharacterSpacing(0);
  } else if (language == Languagecontroller::kArabic) {
    // Reads the text back from the element, so the suffix is shaped together with the table text.
    element.SetText(Languagecontroller::ShapeArabic(element.text()));
  }
}

}  // namespace

// Linear scan with an exact, case-sensitive match; the first entry of that name wins.
const LanguageTexts* Languagecontroller::FindKey(std::string_view name) {
  for (const Key& key : AllKeys()) {
    if (key.name == name) return key.texts;
  }
  return nullptr;
}

int Languagecontroller::CurrentLanguage() {
  return GameData::Instance().currentLanguage;
}

std::string Languagecontroller::Lookup(const LanguageTexts& key) {
  return Lookup(key, CurrentLanguage());
}

std::string Languagecontroller::Lookup(const LanguageTexts& key, int language) {
  // A save file from elsewhere may hold any number; such a record reads
  // English instead of past the table.
  const char* text = key[static_cast<size_t>(IsTableIndex(language) ? language : 0)];
  // An empty slot in the table gives an empty string, since building a std::string from a null
  // pointer is undefined.
  return text ? text : "";
}

void Languagecontroller::Localize(Text& element, const LanguageTexts& key,
                                  const std::string& suffix) {
  // Read once so that the lookup and the treatment use the same language.
  const int language = CurrentLanguage();
  ApplyLanguage(element, Lookup(key, language) + suffix, language);
}

void Languagecontroller::Localize(Node* node, const LanguageTexts& key) {
  if (node && node->text()) Localize(*node->text(), key);
}

void Languagecontroller::LocalizeWithNumberMiddle(Text& element, const LanguageTexts& key,
                                                  const std::string& suffix, int amount) {
  const int language = CurrentLanguage();
  // The suffix joins before FixRTLNumbers, so its digits are reversed too. In Hebrew, "{0}" with
  // amount 120 and suffix " 45" reaches the element as "021 54".
  const std::string text = FormatNumber(Lookup(key, language), amount) + suffix;
  ApplyLanguage(element, FixRTLNumbers(text, language), language);
}

// Expects text that has not been through FixRTLNumbers yet: a second pass would turn the runs back
// again. Unlike ApplyLanguage, it leaves the character spacing alone.
void Languagecontroller::ShowInLanguage(Text& element, const std::string& text) {
  const int language = CurrentLanguage();
  element.SetRightToLeft(false);
  if (language == kHebrew) {
    element.SetRightToLeft(true);
    element.SetText(FixRTLNumbers(text, language));
  } else if (language == kArabic) {
    element.SetText(ShapeArabic(text));
  } else {
    element.SetText(text);
  }
}

std::string Languagecontroller::FixRTLNumbers(const std::string& s) {
  return FixRTLNumbers(s, CurrentLanguage());
}

// Collects kept characters in a run and appends them reversed as soon as another character
// arrives. In Hebrew "12.5 (3)" becomes "5.21 )3(": the space ends the first run, so the runs
// themselves stay in order.
std::string Languagecontroller::FixRTLNumbers(const std::string& s, int language) {
  if (language != kHebrew) return s;
  // The kept characters are all ASCII, so a run never splits a multi-byte
  // character and the bytes can be walked one by one.
  std::string output;
  std::string run;
  output.reserve(s.size());
  auto flush = [&] {
    std::reverse(run.begin(), run.end());
    output += run;
    run.clear();
  };
  for (char c : s) {
    if (IsKeptForRightToLeft(c)) {
      run += c;
    } else {
      flush();
      output += c;
    }
  }
  // A text that ends in a kept character still has its last run pending here.
  flush();
  return output;
}

// Works on code points, because reversing the bytes would break multi-byte characters. A combining
// mark ends up ahead of its base letter.
std::string Languagecontroller::ReverseString(const std::string& s) {
  std::u32string chars = Utf8ToCodePoints(s);
  std::reverse(chars.begin(), chars.end());
  return CodePointsToUtf8(chars);
}

std::string Languagecontroller::ShapeArabic(const std::string& text) {
  if (IArabicShaper* shaper = Platform::Get().arabicShaper) return shaper->Shape(text);
  return ArabicShaper().Shape(text);
}

std::string Languagecontroller::LocalDigits(const std::string& text) {
  if (CurrentLanguage() != kArabic) return text;
  std::string out;
  // A digit grows from one byte to two, so twice the length is the upper bound.
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c < '0' || c > '9') {
      out += c;
      continue;
    }
    // U+0660 + digit, as UTF-8: D9 A0..A9.
    out += static_cast<char>(0xD9);
    // For '7' this is A0 + 7 = A7, giving the pair D9 A7.
    out += static_cast<char>(0xA0 + (c - '0'));
  }
  return out;
}

std::string Languagecontroller::LocalDigits(int64_t number) {
  return LocalDigits(std::to_string(number));
}

// Searches only the source text, so an inserted number is not scanned again. For "a {0} b" and 5,
// at is 2 and from becomes 5; the tail " b" is added after the loop, giving "a 5 b".
std::string Languagecontroller::FormatNumber(const std::string& text, int amount) {
  static constexpr std::string_view kPlaceholder = "{0}";
  const std::string number = std::to_string(amount);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kPlaceholder); at != std::string::npos;
       at = text.find(kPlaceholder, from)) {
    out.append(text, from, at - from);
    out += number;
    from = at + kPlaceholder.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string Languagecontroller::LanguageCode(int language) {
  if (language < 0 || language >= kLanguageCount) return "en";
  return language_code[static_cast<size_t>(language)];
}

std::string Languagecontroller::GetCurrentLangString() {
  // The twelfth column (Indonesian) is not offered as a language of its own.
  constexpr int kLastOffered = 10;
  const int language = CurrentLanguage();
  // Only the upper bound needs a test here: a negative index goes on to LanguageCode, which
  // answers "en" itself.
  return language > kLastOffered ? "en" : LanguageCode(language);
}

int Languagecontroller::LanguageForSystemLanguage(std::string_view systemLanguage) {
  static constexpr std::pair<std::string_view, int> kLanguages[] = {
      {"French", 1}, {"German", 2},  {"Spanish", 3}, {"Portuguese", 4}, {"Russian", 5},
      {"Polish", 6}, {"Italian", 7}, {"Hebrew", 8},  {"Arabic", 9},     {"Japanese", 10},
  };
  for (const auto& [name, index] : kLanguages) {
    if (name == systemLanguage) return index;
  }
  return 0;
}

int Languagecontroller::GetPlayerPhoneSystemLanguage() {
  IDevice* device = Platform::Get().device;
  return device ? LanguageForSystemLanguage(device->SystemLanguage()) : 0;
}

// Returns true even when the device's language falls back to English. Only the record in memory
// changes; nothing here saves it.
bool Languagecontroller::ChooseFirstRunLanguage() {
  GameData& data = GameData::Instance();
  if (!data.isFirstEnter || !data.levelsDataBase.empty()) return false;
  data.currentLanguage = GetPlayerPhoneSystemLanguage();
  return true;
}

}  // namespace marbleth
