#pragma once
#include <optional>
#include <string>

namespace marbleth {

// Content databases; 5 has no member. Stored as the integer value.
enum class DataBase : int {
  data_en = 0,
  data_fr = 1,
  data_de = 2,
  data_es = 3,
  data_pt = 4,
  data_pl = 6,
  data_it = 7,
  data_he = 8,
  data_ar = 9,
};

// "data_en" for data_en, ...; for a value without a member, "data_" followed
// by its number.
std::string DataBaseName(int value);
std::optional<DataBase> DataBaseFromName(const std::string& name);
bool IsDataBaseValue(int value);

}  // namespace marbleth
