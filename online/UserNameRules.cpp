#include "online/UserNameRules.h"

#include <algorithm>

#include "common/Utf8.h"

namespace marbleth {

// Filter asks only whether a character occurs here, so the repeated letters and the order make no
// difference to it.
const std::string UserNameRules::stringInput =
    "abcdefghijklmnopqrstuvwxyzàèùéèçäöüáéíóúüñáâãàçéêíóôõúABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙÉÈÇÄÖÜÁÉÍÓÚ"
    "Ü"
    "ÑÁÂÃÀÇÉÊÍÓÔÕÚ0123456789_!|?@#$%^&*()+ ";

// Substring matches: every entry is long or rare enough not to hide in
// everyday words (which is why some common short swear words are absent).
const std::vector<std::string> UserNameRules::badWords = {
    // English
    "fuck", "shit", "cunt", "dick", "cock", "pussy", "bitch", "whore", "slut", "fag", "nigger",
    "nigga", "penis", "vagina", "wank", "twat", "porn", "anal", "rape", "boob", "bastard",
    // French
    "merde", "putain", "salope", "connard", "encule", "enculé",
    // German
    "scheisse", "fotze", "arschloch", "wichser", "schlampe", "hurensohn",
    // Spanish
    "mierda", "cabron", "cabrón", "pendejo", "coño", "joder", "gilipollas",
    // Portuguese
    "caralho", "buceta", "porra", "foder", "viado",
    // Italian
    "cazzo", "stronzo", "vaffanculo", "troia", "minchia", "puttana",
    // Polish
    "kurwa", "chuj", "pierdol", "jebac", "pizda", "skurwysyn"};

namespace {

// Besides the ASCII white space this covers the no-break space, A0, so a name made only of those
// also counts as empty.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
         c == 0xA0;
}

// The Latin-1 letters à (E0) to þ (FE) pair with À (C0) to Þ (DE); ÷ and ×
// are not letters.
bool IsLatin1Lower(char32_t c) {
  return c >= 0xE0 && c <= 0xFE && c != 0xF7;
}
bool IsLatin1Upper(char32_t c) {
  return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

}  // namespace

std::string UserNameRules::Filter(const std::string& value) {
  // Decoded once, at the first call, and kept. Comparing code points matters: "é" takes two bytes
  // in UTF-8, and a search by bytes could keep half of a letter.
  static const std::u32string allowed = Utf8ToCodePoints(stringInput);
  std::u32string kept;
  for (char32_t c : Utf8ToCodePoints(value)) {
    if (allowed.find(c) != std::u32string::npos) kept.push_back(c);
  }
  return CodePointsToUtf8(kept);
}

// In both ranges the capital lies 0x20 below its small letter: "a" 61 becomes "A" 41, "é" E9
// becomes "É" C9. "ß" (DF) and "ÿ" (FF) have no capital in Latin-1, lie outside the range and stay
// as they are.
std::string UserNameRules::ToUpper(const std::string& text) {
  std::u32string chars = Utf8ToCodePoints(text);
  for (char32_t& c : chars) {
    if (c >= U'a' && c <= U'z') c -= 0x20;
    // Cannot hit a letter the line above has just changed, since those results lie between 41 and
    // 5A.
    if (IsLatin1Lower(c)) c -= 0x20;
  }
  return CodePointsToUtf8(chars);
}

// The reverse of ToUpper, with the same distance: "Ä" C4 becomes "ä" E4.
std::string UserNameRules::ToLower(const std::string& text) {
  std::u32string chars = Utf8ToCodePoints(text);
  for (char32_t& c : chars) {
    if (c >= U'A' && c <= U'Z') c += 0x20;
    if (IsLatin1Upper(c)) c += 0x20;
  }
  return CodePointsToUtf8(chars);
}

std::string UserNameRules::Trim(const std::string& text) {
  std::u32string chars = Utf8ToCodePoints(text);
  // The two ends close in on each other and stop when they meet, so text of nothing but spaces
  // gives an empty string. Spaces inside the text are kept.
  size_t begin = 0;
  size_t end = chars.size();
  while (begin < end && IsSpace(chars[begin])) ++begin;
  while (end > begin && IsSpace(chars[end - 1])) --end;
  return CodePointsToUtf8(chars.substr(begin, end - begin));
}

UserNameRules::Verdict UserNameRules::Check(const std::string& name) {
  const std::string trimmed = Trim(name);
  // Measured without the outer spaces, so " A " counts as one character and is too short. This
  // comes before the word search, so a short name is reported as TooShort.
  if (Utf8Length(trimmed) < 2) return Verdict::TooShort;
  // The field delivers upper case while the blocked words are lower case, so the search needs this
  // step: "CANALS" becomes "canals", which contains "anal" and is blocked.
  const std::string lower = ToLower(name);
  const bool blocked =
      std::any_of(badWords.begin(), badWords.end(),
                  [&lower](const std::string& w) { return lower.find(w) != std::string::npos; });
  return blocked ? Verdict::Blocked : Verdict::Accepted;
}

}  // namespace marbleth
