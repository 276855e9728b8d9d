#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace marbleth {

// One value of a saved record's map: null, a boolean, a 32-bit or 64-bit
// integer, a single-precision float, a text, or a pre-built JSON value (the
// records use a JSON string holding a serialised list for nested data).
// A default-constructed value is null; writing a null value fails.
class SaveValue {
 public:
  using Json = nlohmann::ordered_json;
  using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, Json>;

  SaveValue() = default;
  SaveValue(std::nullptr_t) {}
  SaveValue(bool value) : value_(value) {}
  SaveValue(int32_t value) : value_(value) {}
  SaveValue(int64_t value) : value_(value) {}
  SaveValue(float value) : value_(value) {}
  SaveValue(std::string value) : value_(std::move(value)) {}
  SaveValue(const char* value) : value_(std::string(value)) {}

  static SaveValue FromJson(Json value);

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  const Storage& Get() const { return value_; }

 private:
  Storage value_;
};

}  // namespace marbleth
