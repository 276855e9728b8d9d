#include <gtest/gtest.h>

#include <string>

#include "common/Utf8.h"

namespace marbleth {
namespace {

TEST(Utf8Test, CountsAndRoundTripsCodePoints) {
  struct Case {
    const char* text;
    size_t codePoints;
  };
  const Case cases[] = {
      {"", 0},       {"CAT", 3},  {"ÉCOLE", 5}, {"שלום", 4},     {"مرحبا", 5},
      {"さくら", 3}, {"ŻÓŁW", 4}, {"🍎📱", 2},    {"A\u05F4B", 3}, {"ПРИВЕТ", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u32string points = Utf8ToCodePoints(c.text);
    EXPECT_EQ(points.size(), c.codePoints);
    EXPECT_EQ(Utf8Length(c.text), c.codePoints);
    EXPECT_EQ(CodePointsToUtf8(points), c.text);
    EXPECT_EQ(CharArrayToUtf8(Utf8ToCharArray(c.text)), c.text);
    EXPECT_EQ(FirstCodePoint(c.text), points.empty() ? U'\0' : points.front());
  }
  EXPECT_EQ(Utf8ToCodePoints("a\u05D0\u3042\U0001F34E"), U"a\u05D0\u3042\U0001F34E");
}

TEST(Utf8Test, EncodesEachSequenceLength) {
  EXPECT_EQ(CodePointToUtf8(U'\0'), std::string(1, '\0'));
  EXPECT_EQ(CodePointToUtf8(U'A'), "A");
  EXPECT_EQ(CodePointToUtf8(U'\u05D8'), "\xD7\x98");
  EXPECT_EQ(CodePointToUtf8(U'\u3042'), "\xE3\x81\x82");
  EXPECT_EQ(CodePointToUtf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
  EXPECT_EQ(CodePointToUtf8(static_cast<char32_t>(0xD800)), "\xEF\xBF\xBD");
  EXPECT_EQ(CodePointToUtf8(static_cast<char32_t>(0x110000)), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToCodePoints(std::string("A\0B", 3)), std::u32string(U"A\0B", 3));
}

TEST(Utf8Test, InvalidBytesDecodeAsReplacement) {
  struct Case {
    std::string bytes;
    std::u32string points;
  };
  const Case cases[] = {
      {"\x80"
       "A",
       U"\uFFFDA"},           // lone continuation byte
      {"A\xD7", U"A\uFFFD"},  // truncated at the end
      {"\xE3\x81"
       "A",
       U"\uFFFD\uFFFDA"},                                 // truncated in the middle
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCodePoints(c.bytes), c.points);
    EXPECT_EQ(Utf8Length(c.bytes), c.points.size());
    EXPECT_EQ(FirstCodePoint(c.bytes), c.points.front());
  }
}

}  // namespace
}  // namespace marbleth
