#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "content/SaveMap.h"
#include "content/SaveValue.h"

namespace marbleth {

// The JSON writer of the save files. Output is compact (no spaces or line
// breaks), map entries in insertion order. Texts are quoted with '"' and '\\'
// escaped, newline, carriage return, tab, backspace and form feed as \n \r \t
// \b \f, any other character below U+0020 as \u00xx; everything else
// (U+007F, non-ASCII letters, emoji) is written unchanged. Byte sequences that
// are not valid UTF-8 are written as U+FFFD so that the file always parses.
// Numbers use a point as decimal separator whatever the C locale says; a
// float is written with the fewest digits that read back to the same float,
// as plain decimal text, never in exponent form (250 as "250", 7e-7 as
// "0.0000007").
class SaveJson {
 public:
  // Throws std::invalid_argument when a value of the map is null.
  static std::string ConvertToJsonString(const SaveMap& map);
  static std::string ConvertToJsonString(const SaveValue& value);
  // A pre-built JSON value; nulls inside it are written as null.
  static std::string ConvertToJsonString(const nlohmann::ordered_json& value);

  // How the records store nested data: a pre-built JSON text value holding
  // `value` as compact JSON.
  static SaveValue NestedValue(const nlohmann::ordered_json& value);

  static std::string QuoteText(const std::string& text);
  // QuoteText appended to `out`.
  static void AppendQuoted(std::string& out, std::string_view text);
  // Not-a-number and the infinities have no JSON form; they are written as 0.
  static std::string FormatFloat(float value);
  static std::string FormatDouble(double value);
};

}  // namespace marbleth
