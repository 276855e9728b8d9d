#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/JsonScanner.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

// The value with the type of every node spelled out, so that an unsigned 5
// and a signed 5 differ.
std::string Typed(const Json& j) {
  std::string out = j.type_name();
  if (j.is_number_unsigned()) out += "+u";
  out += ':';
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      out += '{';
      out += key;
      out += '=';
      out += Typed(value);
      out += '}';
    }
  } else if (j.is_array()) {
    for (const auto& value : j) {
      out += '[';
      out += Typed(value);
      out += ']';
    }
  } else {
    out += j.dump();
  }
  return out;
}

// What a parse gives: the typed value, or the parse error's id.
template <typename Parse>
std::string Outcome(Parse parse, const std::string& text) {
  try {
    return Typed(parse(text));
  } catch (const nlohmann::json::exception& e) {
    return "error " + std::to_string(e.id);
  }
}

class JsonScannerTest : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonScannerTest, ParseAgreesWithTheFullParser) {
  const std::string& text = GetParam();
  const std::string expected = Outcome([](const std::string& t) { return Json::parse(t); }, text);
  EXPECT_EQ(Outcome(JsonScanner::Parse, text), expected) << text;
}

// Past kMaxDepth a text is refused on the scanner's path and on the full
// parser's, before any recursive reader or writer sees it.
TEST(JsonScannerDepthTest, NestingPastTheLimitIsRefusedOnBothPaths) {
  const int limit = JsonScanner::kMaxDepth;
  auto nested = [](int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += i % 2 == 0 ? "[" : R"({"k":)";
    text += inner;
    for (int i = depth - 1; i >= 0; --i) text += i % 2 == 0 ? "]" : "}";
    return text;
  };
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& prefix : {std::string(), bom}) {
    SCOPED_TRACE(prefix.empty() ? "scanner" : "full parser");
    EXPECT_NO_THROW(JsonScanner::Parse(prefix + nested(limit, "1")));
    EXPECT_THROW(JsonScanner::Parse(prefix + nested(limit + 1, "1")), JsonScanner::TooDeep);
    EXPECT_THROW(JsonScanner::Parse(prefix + nested(10000, "1")), JsonScanner::TooDeep);
    EXPECT_THROW(JsonScanner::Parse(prefix + std::string(100000, '[')), JsonScanner::TooDeep);
  }
  // Brackets inside strings are text, not nesting.
  const std::string quoted = "[\"" + std::string(100, '[') + "\\\"\"]";
  EXPECT_EQ(JsonScanner::ParseTree(quoted)[0], std::string(100, '[') + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonScannerTest,
    ::testing::Values(
        // Read by the scanner itself.
        R"({"a":1,"b":-2,"c":"x\ny\"\\\/\b\f\r\t","d":[true,false,null],"e":{},"f":[]})",
        " \t\r\n{ \"a\" : [ 1 , 2 ] } \n", R"({"a":1,"b":2,"a":3})",
        R"("\u00e9\ud83d\ude00\u0000")", "\"\xD7\xA9\xF0\x9F\x98\x80\"", R"({"k\u0065y":0})",
        "18446744073709551615", "-9223372036854775808", "-0", "0", R"([1.5,-2e3,0.1,1E+2])",
        // Left to the full parser.
        "18446744073709551616", "-9223372036854775809", "\xEF\xBB\xBF{}",
        "\xEF\xBB\xBF" + std::string(32, '[') + std::string(32, ']'),
        std::string(32, '[') + "1e400" + std::string(32, ']'),
        // Errors.
        "", "{", "[1,]", R"({"a" 1})", "01", "+1", ".5", "1.", "tru", "[] []", R"("\u00")",
        R"("\ud800")", R"("\udc00")", "\"\x01\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", R"("\x")", "nul", "[1 2]"));

}  // namespace
}  // namespace marbleth
