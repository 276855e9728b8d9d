#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "presentation/ArabicShaper.h"

namespace marbleth {
namespace {

// Code points as "U+XXXX" words, so that a failure shows which form differs.
std::string Spell(const std::string& utf8) {
  std::string out;
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    // 16 bytes hold the longest spelling: "U+", up to eight hex digits and the closing zero.
    char buffer[16];
    // Printable ASCII stands as itself, so digits and tags stay readable; controls are spelled, a
    // newline as U+000A.
    if (c >= 0x20 && c < 0x7F) {
      buffer[0] = static_cast<char>(c);
      buffer[1] = 0;
    } else {
      std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    }
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

struct ShapeCase {
  const char* what;
  std::u32string input;     // reading order
  std::u32string expected;  // display order, left to right
};

// Forms used below: beh FE8F iso, FE90 fin, FE91 ini, FE92 med.
const std::vector<ShapeCase> kCases = {
    {"a lone letter is isolated", U"\u0628", U"\uFE8F"},
    {"two letters: initial then final, shown right to left", U"\u0628\u0628", U"\uFE90\uFE91"},
    {"a middle letter is medial", U"\u0628\u0628\u0628", U"\uFE90\uFE92\uFE91"},
    {"lam alef alone is the isolated ligature", U"\u0644\u0627", U"\uFEFB"},
    {"lam alef after a joining letter is the final ligature; the letter after it starts anew",
     U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
    {"each lam alef variant has its ligature", U"\u0644\u0622 \u0644\u0623 \u0644\u0625",
     U"\uFEF9 \uFEF7 \uFEF5"},
    {"non-joining letters end the join: dal alef reh", U"\u062F\u0627\u0631",
     U"\uFEAD\uFE8D\uFEA9"},
    {"a letter before a non-joiner is initial, the one after it isolated", U"\u0628\u062F\u0631",
     U"\uFEAD\uFEAA\uFE91"},
    {"ta marbuta ends a word in its final form", U"\u0645\u062F\u0631\u0633\u0629",
     U"\uFE94\uFEB3\uFEAD\uFEAA\uFEE3"},
    {"waw with hamza joins only backwards", U"\u0633\u0624\u0627\u0644",
     U"\uFEDD\uFE8D\uFE86\uFEB3"},
    {"hamza on the line joins nothing", U"\u0634\u064A\u0621", U"\uFE80\uFEF2\uFEB7"},
    {"yeh with hamza above is dual-joining", U"\u0628\u0626\u0631", U"\uFEAE\uFE8C\uFE91"},
    {"alef maksura ends a word after a non-joiner", U"\u0645\u0633\u062A\u0648\u0649",
     U"\uFEEF\uFEEE\uFE98\uFEB4\uFEE3"},
    {"tatweel keeps the join", U"\u0628\u0640\u0628", U"\uFE90\u0640\uFE91"},
    {"a diacritic is dropped and does not break the join", U"\u0628\u064E\u0628", U"\uFE90\uFE91"},
    {"a leading tanwin is dropped", U"\u064B\u0644\u0627 \u0634\u0643\u0631\u0627",
     U"\uFE8D\uFEAE\uFEDC\uFEB7 \uFEFB"},
    {"shadda and sukun are dropped", U"\u0645\u0651\u0645\u0652", U"\uFEE2\uFEE3"},
    {"Western digits become Arabic-Indic and keep their order",
     U"\u0645\u0633\u062A\u0648\u0649 12", U"\u0661\u0662 \uFEEF\uFEEE\uFE98\uFEB4\uFEE3"},
    {"a time stays one number", U"\u0628 12:30", U"\u0661\u0662:\u0663\u0660 \uFE8F"},
    {"a number inside a sentence", U"\u0627\u0644\u0639\u0628 5 \u0623\u0633\u0626\u0644\u0629",
     U"\uFE94\uFEE0\uFE8C\uFEB3\uFE83 \u0665 \uFE90\uFECC\uFEDF\uFE8D"},
    {"a Latin word keeps its letter order", U"\u0623\u0647\u0644\u0627 ABC",
     U"ABC \uFEFC\uFEEB\uFE83"},
    {"brackets are mirrored in right-to-left text", U"(\u0628\u0628)", U"(\uFE90\uFE91)"},
    {"each line is ordered on its own", U"\u0628\n\u0628\u0628", U"\uFE8F\n\uFE90\uFE91"},
    {"a line that starts in Latin reads left to right", U"AB \u0628\u0628", U"AB \uFE90\uFE91"},
    {"a trailing space goes to the reading end, the left", U"\u0628\u0628 ", U" \uFE90\uFE91"},
    {"sprite tags pass whole, digits inside untouched", U"<sprite name=\"1F600\"> \u0628\u0628",
     U"\uFE90\uFE91 <sprite name=\"1F600\">"},
    {"Latin text alone is unchanged", U"Hello World!", U"Hello World!"},
    {"the empty text", U"", U""},
};

// Worked through for U+0633 0644 0627 0645: the first letter joins forward and becomes initial
// FEB3, lam and alef merge into the final ligature FEFC, and the last letter stands isolated as
// FEE1 since alef does not join onwards. Shown right to left, they are stored as FEE1 FEFC FEB3.
TEST(ArabicShaperTest, ShapesAndOrdersForDisplay) {
  const ArabicShaper shaper;
  for (const ShapeCase& c : kCases) {
    const std::string input = CodePointsToUtf8(c.input);
    EXPECT_EQ(Spell(shaper.Shape(input)), Spell(CodePointsToUtf8(c.expected))) << c.what;
  }
}

TEST(ArabicShaperTest, OptionsKeepDigitsAndDiacritics) {
  // The first option keeps Western digits, the second keeps diacritics; the values are given by
  // position, so the order of the fields matters here.
  const ArabicShaper keepDigits(ArabicShaper::Options{true, false});
  EXPECT_EQ(Spell(keepDigits.Shape(CodePointsToUtf8(U"\u0628\u0628 12"))),
            Spell(CodePointsToUtf8(U"12 \uFE90\uFE91")))
      << "Western digits after Arabic letters still read left to right";

  // A plain reversal would give FE90 064E FE91 and put the mark on the other letter; here it
  // follows FE91, the letter it came with.
  const ArabicShaper keepMarks(ArabicShaper::Options{false, true});
  EXPECT_EQ(Spell(keepMarks.Shape(CodePointsToUtf8(U"\u0628\u064E\u0628"))),
            Spell(CodePointsToUtf8(U"\uFE90\uFE91\u064E")))
      << "a kept mark stays after its own letter and does not break the join";
}

TEST(ArabicShaperTest, InvalidBytesDoNotStopShaping) {
  const ArabicShaper shaper;
  // 0xFF never occurs in valid UTF-8, so it decodes to U+FFFD. It comes first in reading order and
  // thus ends up at the right, last in the string.
  const std::string text = "\xFF" + CodePointsToUtf8(U"\u0628\u0628");
  EXPECT_EQ(Spell(shaper.Shape(text)), Spell(CodePointsToUtf8(U"\uFE90\uFE91\uFFFD")));
}

}  // namespace
}  // namespace marbleth
