#include "presentation/EmojiText.h"

#include <array>
#include <optional>

#include "common/Utf8.h"
#include "platform/Text.h"

namespace marbleth {

namespace {

struct ClueLook {
  float size;
  float right;
  float bottom;
};

// Highest count with a row: 7 elements use row index 6.
constexpr int kMaxTableCount = 7;

// Rows by element count (1..7); columns selectLevel, gameplay, mainMenu.
// mainMenu has no entries from 5 elements on.
constexpr std::array<std::array<std::optional<ClueLook>, 3>, kMaxTableCount> kClueLooks = {{
    {{ClueLook{250.f, -184.8f, 169.8f}, ClueLook{450.f, -336.1f, 330.3f},
      ClueLook{200.f, -158.5f, 144.55f}}},
    {{ClueLook{200.f, -150.5f, 138.6f}, ClueLook{400.f, -302.1f, 286.f},
      ClueLook{120.6f, -95.5f, 90.3f}}},
    {{ClueLook{135.f, -98.2f, 98.7f}, ClueLook{280.f, -212.f, 206.7f},
      ClueLook{80.f, -62.2f, 57.3f}}},
    {{ClueLook{100.f, -75.51f, 62.4f}, ClueLook{212.f, -159.6f, 148.4f},
      ClueLook{62.f, -48.3f, 46.9f}}},
    {{ClueLook{80.f, -61.f, 51.5f}, ClueLook{172.4f, -130.5f, 117.8f}, std::nullopt}},
    {{ClueLook{66.6f, -53.2f, 40.6f}, ClueLook{142.f, -108.1f, 99.3f}, std::nullopt}},
    {{ClueLook{58.f, -44.8f, 30.8f}, ClueLook{121.5f, -92.1f, 84.2f}, std::nullopt}},
}};

// Eight upper-case hex digits of a code point, cut to 4 or 5 when the
// leading digits are zeros.
std::string CodePointName(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits(8, '0');
  uint32_t v = static_cast<uint32_t>(c);
  // Fills from the last digit: U+1F600 gives 0001F600, then cut to 1F600.
  for (int i = 7; i >= 0; --i, v >>= 4) digits[static_cast<size_t>(i)] = kHex[v & 0xF];
  if (digits.compare(0, 4, "0000") == 0) return digits.substr(4);
  // Tested second, since four leading zeros also begin with three.
  if (digits.compare(0, 3, "000") == 0) return digits.substr(3);
  return digits;
}

}  // namespace

std::string EmojiText::FixEmojiText(const std::string& clue, Text& text, EmojiTextType type) {
  std::string tags;
  int count = 0;
  size_t begin = 0;
  while (true) {
    const size_t comma = clue.find(',', begin);
    const size_t end = comma == std::string::npos ? clue.size() : comma;
    tags += GetEmojiCode(clue.substr(begin, end - begin));
    ++count;
    // Checked after counting, so an empty clue counts as 1 element and "a,b," as 3.
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  FixEmojiTextComponent(count, text, type);
  return tags;
}

void EmojiText::FixEmojiTextComponent(int count, Text& text, EmojiTextType type) {
  // Needed before the cast below: count 0 would become a huge row index.
  if (count < 1 || count > kMaxTableCount) return;
  const std::optional<ClueLook>& look =
      kClueLooks[static_cast<size_t>(count - 1)][static_cast<size_t>(type)];
  // For example 5 elements in mainMenu: size and margins stay as they were.
  if (!look) return;
  text.SetFontSize(look->size);
  text.SetMargins(Margins{0.f, 0.f, look->right, look->bottom});
}

std::string EmojiText::SpriteName(const std::string& element) {
  std::string name;
  for (char32_t c : Utf8ToCodePoints(element)) {
    // Works as a separator because CodePointName never returns an empty string.
    if (!name.empty()) name += '-';
    name += CodePointName(c);
  }
  return name;
}

std::string EmojiText::GetEmojiCode(const std::string& element) {
  return "<sprite name=\"" + SpriteName(element) + "\">";
}

}  // namespace marbleth
