/*
 * Maps stored database numbers to names and back through one table, which all three functions
 * scan.
 */
#include "core/DataBase.h"

#include <array>
#include <utility>

namespace marbleth {

namespace {
// The numbers are not consecutive: 5 has no entry, so the value cannot serve as an index into the
// table.
constexpr std::array<std::pair<int, const char*>, 9> kNames{{
    {0, "data_en"},
    {1, "data_fr"},
    {2, "data_de"},
    {3, "data_es"},
    {4, "data_pt"},
    {6, "data_pl"},
    {7, "data_it"},
    {8, "data_he"},
    {9, "data_ar"},
}};
}  // namespace

std::string DataBaseName(int value) {
  for (const auto& [v, name] : kNames) {
    if (v == value) return name;
  }
  // A number outside the table still gets a name, 5 giving "data_5", but DataBaseFromName() does
  // not turn that name back.
  return "data_" + std::to_string(value);
}

std::optional<DataBase> DataBaseFromName(const std::string& name) {
  for (const auto& [v, n] : kNames) {
    if (name == n) return static_cast<DataBase>(v);
  }
  return std::nullopt;
}

bool IsDataBaseValue(int value) {
  for (const auto& entry : kNames) {
    if (entry.first == value) return true;
  }
  return false;
}

}  // namespace marbleth
