#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/JsonScanner.h"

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
        std::string(300, '[') + std::string(300, ']'),
        // Errors.
        "", "{", "[1,]", R"({"a" 1})", "01", "+1", ".5", "1.", "tru", "[] []", R"("\u00")",
        R"("\ud800")", R"("\udc00")", "\"\x01\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", R"("\x")", "nul", "[1 2]"));

}  // namespace
}  // namespace marbleth
