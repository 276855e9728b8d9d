/*
 * Checks how a comma-separated emoji clue becomes a row of sprite tags, and how the number of its
 * elements, together with the kind of screen, picks the font size and margins of the text element.
 * A count with a row in the size table replaces the look; other counts leave it alone. Sizing and
 * sprite naming are tested separately first, then together through FixEmojiText.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Node.h"
#include "presentation/EmojiText.h"
#include "presentation/Utilities.h"

namespace marbleth {
namespace {

struct LookCase {
  int count;
  EmojiTextType type;
  float size;
  float right;
  float bottom;
};

// The whole size table, row by row.
const LookCase kTable[] = {
    {1, EmojiTextType::selectLevel, 250, -184.8f, 169.8f},
    {2, EmojiTextType::selectLevel, 200, -150.5f, 138.6f},
    {3, EmojiTextType::selectLevel, 135, -98.2f, 98.7f},
    {4, EmojiTextType::selectLevel, 100, -75.51f, 62.4f},
    {5, EmojiTextType::selectLevel, 80, -61, 51.5f},
    {6, EmojiTextType::selectLevel, 66.6f, -53.2f, 40.6f},
    {7, EmojiTextType::selectLevel, 58, -44.8f, 30.8f},
    {1, EmojiTextType::gameplay, 450, -336.1f, 330.3f},
    {2, EmojiTextType::gameplay, 400, -302.1f, 286},
    {3, EmojiTextType::gameplay, 280, -212, 206.7f},
    {4, EmojiTextType::gameplay, 212, -159.6f, 148.4f},
    {5, EmojiTextType::gameplay, 172.4f, -130.5f, 117.8f},
    {6, EmojiTextType::gameplay, 142, -108.1f, 99.3f},
    {7, EmojiTextType::gameplay, 121.5f, -92.1f, 84.2f},
    {1, EmojiTextType::mainMenu, 200, -158.5f, 144.55f},
    {2, EmojiTextType::mainMenu, 120.6f, -95.5f, 90.3f},
    {3, EmojiTextType::mainMenu, 80, -62.2f, 57.3f},
    {4, EmojiTextType::mainMenu, 62, -48.3f, 46.9f},
};

// A text element with a look no table row has, to see what is kept.
struct Element {
  Element() : node("clue"), text(node.AddText()) {
    text->SetFontSize(33);
    text->SetMargins({1, 2, 3, 4});
  }
  // Declared before `text`, since members are initialised in this order and `text` comes from
  // node.AddText().
  Node node;
  Text* text;
};

TEST(EmojiTextTest, SizeTableSetsSizeThenMarginsWithLeftAndTopZero) {
  for (const LookCase& c : kTable) {
    // A new element per row, so that a row which sets nothing shows the 33 and the margins 1 to 4,
    // not the look of the row before.
    Element e;
    EmojiText::FixEmojiTextComponent(c.count, *e.text, c.type);
    EXPECT_EQ(e.text->fontSize(), c.size) << c.count << " type " << static_cast<int>(c.type);
    EXPECT_EQ(e.text->margins(), (Margins{0, 0, c.right, c.bottom}))
        << c.count << " type " << static_cast<int>(c.type);
  }
}

TEST(EmojiTextTest, CountsOutsideTheTableKeepTheElementsLook) {
  // mainMenu ends at 4 elements, the other two types at 7, so a count of 5 is untouched for the
  // one and has a row in the others.
  const std::pair<int, EmojiTextType> untouched[] = {
      {0, EmojiTextType::gameplay},    {8, EmojiTextType::gameplay},
      {8, EmojiTextType::selectLevel}, {5, EmojiTextType::mainMenu},
      {6, EmojiTextType::mainMenu},    {7, EmojiTextType::mainMenu},
      {-1, EmojiTextType::selectLevel}};
  for (auto [count, type] : untouched) {
    Element e;
    EmojiText::FixEmojiTextComponent(count, *e.text, type);
    EXPECT_EQ(e.text->fontSize(), 33) << count;
    EXPECT_EQ(e.text->margins(), (Margins{1, 2, 3, 4})) << count;
  }
}

TEST(EmojiTextTest, SpriteNamesUseFourFiveOrEightDigitsPerCodePoint) {
  // Code points take at least four hex digits, and one too long for five is padded to eight: 00A9,
  // 1F600, 0010FFFD. Dashes join the code points of one element, joiners and variation selectors
  // included, and a leading space is not trimmed.
  const std::pair<std::string, std::string> cases[] = {
      {"\U0001F600", "1F600"},
      {"\u2764\uFE0F", "2764-FE0F"},
      {"\U0001F468\u200D\U0001F469", "1F468-200D-1F469"},
      {"#\uFE0F\u20E3", "0023-FE0F-20E3"},
      {"\u00A9", "00A9"},
      {"\U0010FFFD", "0010FFFD"},
      {" \U0001F600", "0020-1F600"},
      {"", ""},
  };
  for (const auto& [element, name] : cases) {
    EXPECT_EQ(EmojiText::GetEmojiCode(element), "<sprite name=\"" + name + "\">") << name;
  }
}

TEST(EmojiTextTest, TwoEmojiOnTheQuestionScreen) {
  Element e;
  // One comma makes two elements, which selects the gameplay row for 2.
  const std::string tags =
      Utilities::FixEmojiText("\U0001F600,\U0001F601", *e.text, EmojiTextType::gameplay);
  EXPECT_EQ(tags, "<sprite name=\"1F600\"><sprite name=\"1F601\">");
  EXPECT_EQ(e.text->fontSize(), 400);
  EXPECT_EQ(e.text->margins(), (Margins{0, 0, -302.1f, 286}));
}

TEST(EmojiTextTest, EmptyElementsCountAndGiveEmptyTags) {
  // The count is the number of commas plus one, so the trailing comma picks the row for 2 (size
  // 200) and an empty string the row for 1 (size 250).
  Element e;
  // A trailing comma: two elements, the second empty.
  EXPECT_EQ(EmojiText::FixEmojiText("\U0001F600,", *e.text, EmojiTextType::selectLevel),
            "<sprite name=\"1F600\"><sprite name=\"\">");
  EXPECT_EQ(e.text->fontSize(), 200);

  Element single;
  EXPECT_EQ(EmojiText::FixEmojiText("", *single.text, EmojiTextType::selectLevel),
            "<sprite name=\"\">");
  EXPECT_EQ(single.text->fontSize(), 250) << "an empty clue is one element";
}

TEST(EmojiTextTest, EightEmojiKeepTheLookButAllTags) {
  Element e;
  std::string clue;
  // Seven commas, eight elements: one past the last gameplay row.
  for (int i = 0; i < 8; ++i) clue += (i ? "," : "") + std::string("\u2B50");
  const std::string tags = EmojiText::FixEmojiText(clue, *e.text, EmojiTextType::gameplay);
  size_t count = 0;
  for (size_t at = tags.find("<sprite name=\"2B50\">"); at != std::string::npos;
       at = tags.find("<sprite name=\"2B50\">", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 8u);
  EXPECT_EQ(e.text->fontSize(), 33);
}

}  // namespace
}  // namespace marbleth
