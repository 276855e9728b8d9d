#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/LevelsDataBase.h"

namespace marbleth {

// The stored form of the question tree: member names and order exactly as
// the record fields, enums as integers, character arrays as arrays of
// one-character strings (an empty slot as the string holding U+0000).
// Reading accepts the same form; a missing key keeps the field's default and
// unknown keys are ignored. Reading throws nlohmann::json::exception on a
// value of the wrong type or an enum number outside the enumeration.
using OrderedJson = nlohmann::ordered_json;

OrderedJson ToJson(const QuestionProgress& q);
OrderedJson ToJson(const LevelProgress& l);
OrderedJson ToJson(const ChampionObject& c);
OrderedJson ToJson(const LevelsDataBase& d);
OrderedJson ToJson(const std::vector<LevelsDataBase>& list);

void FromJson(const OrderedJson& j, QuestionProgress& q);
void FromJson(const OrderedJson& j, LevelProgress& l);
void FromJson(const OrderedJson& j, ChampionObject& c);
void FromJson(const OrderedJson& j, LevelsDataBase& d);
void FromJson(const OrderedJson& j, std::vector<LevelsDataBase>& list);

// The field readers FromJson is built from, for other records stored in the
// same form: a missing key keeps the field; a value of another type, or an
// integer outside the field's range, throws nlohmann::json::type_error.
void ReadString(const OrderedJson& object, const char* key, std::string& field);
void ReadBool(const OrderedJson& object, const char* key, bool& field);
void ReadInt(const OrderedJson& object, const char* key, int& field);
void ReadInt64(const OrderedJson& object, const char* key, int64_t& field);

}  // namespace marbleth
