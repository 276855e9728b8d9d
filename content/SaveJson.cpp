#include "content/SaveJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "common/Utf8.h"

namespace marbleth {

namespace {

bool IsAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Decoding and encoding again turns every invalid sequence into U+FFFD and
// leaves valid text as it is.
std::string ValidUtf8(const std::string& text) {
  // ASCII is always valid UTF-8, so the decoding can be skipped.
  if (IsAscii(text)) return text;
  return CodePointsToUtf8(Utf8ToCodePoints(text));
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(c) < 0x20) {
    const char* hex = "0123456789abcdef";
    const char code[6] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
    out.append(code, sizeof code);
    return;
  }
  out += c;
}

// Bytes that QuoteText copies as they are: printable ASCII other than '"' and
// '\\'.
struct PlainBytes {
  // Indexed by unsigned byte value. Entries from 0x80 up stay false, which makes AppendQuoted stop
  // there and check the UTF-8 sequence.
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainBytes kPlain;

// Out of range reads fail (the stream would clamp them to the largest value).
template <typename T>
bool ReadsBackAs(const std::string& text, T expected) {
  // Parses as T, not always as double: "0.1" is enough for the float nearest to 0.1. The classic
  // locale fixes the point as separator.
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  return !in.fail() && value == expected;
}

// Plain decimal text (no exponent) of the number whose significant digits
// are `digits` (d.ddd...) times ten to the power `exponent`.
std::string PlainDecimal(bool negative, const std::string& digits, int exponent) {
  std::string whole;
  std::string fraction;
  if (exponent >= 0) {
    // Number of digits before the point. "125" with exponent 1 splits into 12 and 5, giving 12.5;
    // "25" with exponent 2 is one digit short and is filled up to 250.
    const auto split = static_cast<size_t>(exponent) + 1;
    whole = digits.substr(0, std::min(split, digits.size()));
    whole.append(split > digits.size() ? split - digits.size() : 0, '0');
    if (split < digits.size()) fraction = digits.substr(split);
  } else {
    whole = "0";
    // "7" with exponent -7 gets six zeros in front, giving 0.0000007.
    fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = negative ? "-" : "";
  text += whole;
  if (!fraction.empty()) text += '.' + fraction;
  // Negative zero is written without its sign.
  return text == "-0" ? "0" : text;
}

// printf's "%.*e" split into its digits and exponent. Only the digits are
// read, so the decimal separator of the C locale does not matter.
std::string Scientific(double value, int digits, bool& negative, int& exponent) {
  char buffer[48];
  // The precision counts digits after the point, hence one less than the significant digits
  // wanted. The value must be finite, since "inf" has no exponent part to find below.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  const std::string text = buffer;
  negative = text[0] == '-';
  const size_t e = text.find_first_of("eE");
  std::string mantissa;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') mantissa += text[i];
  }
  exponent = std::atoi(text.c_str() + e + 1);
  return mantissa;
}

// The decimal text with the fewest significant digits that reads back as
// exactly the same value, always in plain form: 100 is "100", never "1e+02".
template <typename T>
std::string FormatShortest(T value, int maxDigits) {
  if (!std::isfinite(value)) return "0";
  std::string text;
  // 250 does not read back from one digit but does from two, so the loop ends with "250". If no
  // count passes, the text with maxDigits digits is kept.
  for (int digits = 1; digits <= maxDigits; ++digits) {
    bool negative = false;
    int exponent = 0;
    const std::string mantissa = Scientific(static_cast<double>(value), digits, negative, exponent);
    text = PlainDecimal(negative, mantissa, exponent);
    if (ReadsBackAs(text, value)) break;
  }
  return text;
}

// Calls itself for nested values, so the stack depth follows the nesting of the tree.
void AppendJson(std::string& out, const nlohmann::ordered_json& value) {
  using Json = nlohmann::ordered_json;
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        SaveJson::AppendQuoted(out, key);
        out += ':';
        AppendJson(out, item);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) out += ',';
        AppendJson(out, value[i]);
      }
      out += ']';
      return;
    }
    case Json::value_t::string:
      SaveJson::AppendQuoted(out, value.get_ref<const std::string&>());
      return;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
      out += std::to_string(value.get<int64_t>());
      return;
    // Kept apart from the signed case because values above INT64_MAX do not fit in int64_t.
    case Json::value_t::number_unsigned:
      out += std::to_string(value.get<uint64_t>());
      return;
    case Json::value_t::number_float:
      out += SaveJson::FormatDouble(value.get<double>());
      return;
    default:
      out += "null";
      return;
  }
}

}  // namespace

std::string SaveJson::QuoteText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text);
  return out;
}

void SaveJson::AppendQuoted(std::string& out, std::string_view text) {
  // Remembers where this text begins, so that the fallback can take back its own output and leave
  // what `out` held before.
  const size_t start = out.size();
  out += '"';
  // Characters that need no escape are copied in runs.
  size_t run = 0;
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    while (i < size && kPlain.plain[static_cast<unsigned char>(text[i])]) ++i;
    if (i == size) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A valid sequence just extends the current run and is copied along with it; length 0 marks
      // an invalid one.
      const size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        // Invalid UTF-8 somewhere: the careful path for the whole text.
        out.resize(start);
        out += '"';
        for (char v : ValidUtf8(std::string(text))) AppendEscaped(out, v);
        out += '"';
        return;
      }
      i += length;
      continue;
    }
    // Flushes the pending run before the escape. For a"b this copies a, writes \" and starts the
    // next run at b, which the append after the loop picks up.
    out.append(text.data() + run, i - run);
    AppendEscaped(out, static_cast<char>(c));
    run = ++i;
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

std::string SaveJson::FormatFloat(float value) {
  // Nine significant digits are enough to tell any two floats apart, as 17 are for doubles.
  return FormatShortest(value, 9);
}

std::string SaveJson::FormatDouble(double value) {
  return FormatShortest(value, 17);
}

std::string SaveJson::ConvertToJsonString(const nlohmann::ordered_json& value) {
  std::string out;
  AppendJson(out, value);
  return out;
}

SaveValue SaveJson::NestedValue(const nlohmann::ordered_json& value) {
  return SaveValue::FromJson(ConvertToJsonString(value));
}

std::string SaveJson::ConvertToJsonString(const SaveValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // Reached for a null passed in directly; the map overload checks earlier so that its
          // message can name the key.
          throw std::invalid_argument("a saved value is null");
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, float>) {
          return FormatFloat(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return QuoteText(v);
        } else {
          // The remaining alternatives go back through ConvertToJsonString, where their type
          // selects the overload.
          return ConvertToJsonString(v);
        }
      },
      value.Get());
}

std::string SaveJson::ConvertToJsonString(const SaveMap& map) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : map.Entries()) {
    // The text is built in a local string, so a null found halfway leaves the caller with the
    // exception and no partial JSON.
    if (value.IsNull()) throw std::invalid_argument("the saved value of \"" + key + "\" is null");
    if (!first) out += ',';
    first = false;
    out += QuoteText(key);
    out += ':';
    out += ConvertToJsonString(value);
  }
  out += '}';
  return out;
}

}  // namespace marbleth
