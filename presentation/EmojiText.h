#pragma once
#include <string>

#include "presentation/EmojiTextType.h"

namespace marbleth {

class Text;

// Clues written as comma-separated emoji, turned into inline sprite tags
// (`<sprite name="1F600">`) that the text element draws as pictures, with
// the element's size and margins taken from a fixed table by the number of
// emoji and the screen. Stateless.
class EmojiText {
 public:
  // Splits the clue at every comma (empty elements kept), sizes the element
  // for that many elements and returns the tags of all elements, in order,
  // with nothing between them. The caller sets the returned text.
  static std::string FixEmojiText(const std::string& clue, Text& text, EmojiTextType type);
  // Font size, then margins (0, 0, right, bottom) from the table; a count
  // the table does not hold for that type leaves the element untouched.
  static void FixEmojiTextComponent(int count, Text& text, EmojiTextType type);
  // The sprite tag of one element: its code points in upper-case hex joined
  // by "-" (4 digits below U+10000, 5 up to U+FFFFF, 8 above). Every
  // character counts, spaces too; an empty element gives an empty name.
  static std::string GetEmojiCode(const std::string& element);
  // The sprite name alone ("1F600", "2764-FE0F").
  static std::string SpriteName(const std::string& element);
};

}  // namespace marbleth
