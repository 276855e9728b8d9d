#include "content/SaveReader.h"

#include <cctype>
#include <charconv>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "common/JsonScanner.h"
#include "content/SaveJson.h"

namespace marbleth {

namespace {

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

template <typename T>
T ParseInteger(const std::string& text, const char* what) {
  T value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  // std::from_chars does not accept a leading plus sign, so "+5" is read from the 5 on.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The whole text has to be used up: "12a" stops at the "a" and fails, as does "1.5". An empty
  // text fails, and so does 3000000000 as a 32-bit integer, being out of range.
  if (error != std::errc() || stop != end || begin == end) {
    throw std::invalid_argument("\"" + text + "\" is not " + what);
  }
  return value;
}

}  // namespace

std::string SaveReader::NodeText(const Json& node) {
  switch (node.type()) {
    case Json::value_t::string:
      return node.get<std::string>();
    case Json::value_t::null:
      // The empty text empties a string field, while the boolean and number conversions reject it.
      return "";
    default:
      return SaveJson::ConvertToJsonString(node);
  }
}

bool SaveReader::ToBool(const std::string& text) {
  const std::string lower = Lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw std::invalid_argument("\"" + text + "\" is not a boolean");
}

int32_t SaveReader::ToInt32(const std::string& text) {
  return ParseInteger<int32_t>(text, "a 32-bit integer");
}

int64_t SaveReader::ToInt64(const std::string& text) {
  return ParseInteger<int64_t>(text, "a 64-bit integer");
}

float SaveReader::ToFloat(const std::string& text) {
  std::istringstream in(text);
  // Fixes the point as decimal separator; under a global locale with a decimal comma, "2.5" could
  // stop after the 2.
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  if (text.empty() || in.fail() || in.peek() != std::char_traits<char>::eof()) {
    throw std::invalid_argument("\"" + text + "\" is not a number");
  }
  return value;
}

const SaveReader::Json* SaveReader::Find(const char* key) const {
  // A record without a file gets a null JSON value from SaveableManager, so every key counts as
  // missing and the defaults stay.
  if (!data_.is_object()) return nullptr;
  const auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

template <typename T, typename Convert>
void SaveReader::ReadConverted(const char* key, T& field, Convert convert) const {
  const Json* node = Find(key);
  if (node == nullptr) return;
  try {
    // The conversion finishes before the assignment, so a throw leaves the field as it was.
    field = convert(NodeText(*node));
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("key \"") + key + "\": " + e.what());
  }
}

void SaveReader::Read(const char* key, bool& field) const {
  ReadConverted(key, field, ToBool);
}

void SaveReader::Read(const char* key, int32_t& field) const {
  ReadConverted(key, field, ToInt32);
}

void SaveReader::Read(const char* key, int64_t& field) const {
  ReadConverted(key, field, ToInt64);
}

void SaveReader::Read(const char* key, float& field) const {
  ReadConverted(key, field, ToFloat);
}

void SaveReader::Read(const char* key, std::string& field) const {
  ReadConverted(key, field, [](const std::string& text) { return text; });
}

void SaveReader::ReadNested(const char* key, const std::function<void(const Json&)>& apply) const {
  const Json* node = Find(key);
  if (node == nullptr) return;
  try {
    // Going through text lets a nested object and a string holding the same object as JSON load
    // alike.
    apply(JsonScanner::ParseTree(NodeText(*node)));
  } catch (const std::exception& e) {
    // Nested readers add their keys from the inside out, giving messages such as key "a": key "b":
    // "x" is not a boolean.
    throw std::invalid_argument(std::string("key \"") + key + "\": " + e.what());
  }
}

void SaveReader::ReadNestedText(const char* key,
                                const std::function<void(const std::string&)>& apply) const {
  const Json* node = Find(key);
  if (node == nullptr) return;
  try {
    apply(NodeText(*node));
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("key \"") + key + "\": " + e.what());
  }
}

}  // namespace marbleth
