/*
 * Checks the save file encoding: UTF-8 text becomes UTF-16 little-endian bytes, then padded
 * Base64, and decoding reverses both steps. For example, "a" becomes the bytes 61 00 and is
 * written as YQA=.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/SaveCrypto.h"

namespace marbleth {
namespace {

TEST(SaveCryptoTest, EncodesUtf16LittleEndianAsPaddedBase64) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  const std::vector<Case> cases = {
      {R"({"a":1})", "ewAiAGEAIgA6ADEAfQA="},
      {"", ""},
      {"a", "YQA="},
      {"é", "6QA="},
      {"😀", "PdgA3g=="},  // U+1F600 as the surrogate pair D83D DE00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SaveCrypto::EncryptData(c.text), c.encoded);
    EXPECT_EQ(SaveCrypto::DecryptData(c.encoded), c.text);
  }
}

TEST(SaveCryptoTest, RoundTripsMixedText) {
  const std::string text = "{\"q\":\"שלום عربي 日本 🎉🐱 \\\"x\\\"\"}";
  EXPECT_EQ(SaveCrypto::DecryptData(SaveCrypto::EncryptData(text)), text);
}

TEST(SaveCryptoTest, RejectsTextThatIsNotBase64OfWholeUtf16Units) {
  // The first five break Base64 itself: a length that is not a multiple of four, a foreign
  // character, or misplaced or excess padding. The last two are valid Base64 but decode to one and
  // three bytes, which cannot be whole two-byte units.
  for (const char* bad : {"abc", "ab!=", "=AAA", "YQ==YQA=", "A===", "YQ==", "YWJj"}) {
    EXPECT_THROW(SaveCrypto::DecryptData(bad), std::invalid_argument) << bad;
  }
}

TEST(SaveCryptoTest, UnpairedSurrogateDecodesAsReplacementCharacter) {
  // D83D alone, then 'a'.
  EXPECT_EQ(SaveCrypto::DecryptData(SaveCrypto::EncodeBase64(std::string("\x3d\xd8\x61\x00", 4))),
            "\xEF\xBF\xBD"
            "a");
}

}  // namespace
}  // namespace marbleth
