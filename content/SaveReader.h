#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace marbleth {

// Reads the fields of a saved record from its parsed file. Every value is
// taken as text first (a JSON string as it is, a number or boolean as its
// JSON text) and then converted to the field's type, so 250 and "250" both
// read as 250. A missing key leaves the field unchanged. A value that does
// not convert throws std::invalid_argument naming the key, and the field is
// left unchanged; callers read keys in file order, so the first bad value
// ends the reading there.
class SaveReader {
 public:
  using Json = nlohmann::ordered_json;

  explicit SaveReader(const Json& data) : data_(data) {}

  void Read(const char* key, bool& field) const;
  void Read(const char* key, int32_t& field) const;
  void Read(const char* key, int64_t& field) const;
  void Read(const char* key, float& field) const;
  void Read(const char* key, std::string& field) const;
  // Parses the key's text as JSON and hands the result to `apply`. A text that
  // is not JSON, or an exception from `apply`, throws std::invalid_argument.
  void ReadNested(const char* key, const std::function<void(const Json&)>& apply) const;
  // Hands the key's text itself to `apply`, for readers that parse it on
  // their own; an exception from `apply` throws std::invalid_argument.
  void ReadNestedText(const char* key, const std::function<void(const std::string&)>& apply) const;

  // The conversions, also used on their own. They throw std::invalid_argument.
  static std::string NodeText(const Json& node);
  static bool ToBool(const std::string& text);
  static int32_t ToInt32(const std::string& text);
  static int64_t ToInt64(const std::string& text);
  static float ToFloat(const std::string& text);

 private:
  const Json* Find(const char* key) const;
  template <typename T, typename Convert>
  void ReadConverted(const char* key, T& field, Convert convert) const;

  const Json& data_;
};

}  // namespace marbleth
