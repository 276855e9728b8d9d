#pragma once
#include <string>
#include <vector>

#include "core/LevelsDataBase.h"

namespace marbleth {

// The stored text of the content databases with the player's progress (the
// "level_data_base" entry of the player's record), written and read without
// building a JSON tree: a full record runs to megabytes.
//
// Write(list) is exactly SaveJson::ConvertToJsonString(ToJson(list)).
// Read(text) gives what FromJson(nlohmann::ordered_json::parse(text), list)
// gives, or throws what they throw: texts in the form Write produces are read
// directly; anything else (unknown keys, values of another type, unusual
// JSON) goes through the tree.
class RecordText {
 public:
  static std::string Write(const std::vector<LevelsDataBase>& list);
  static std::vector<LevelsDataBase> Read(const std::string& text);
};

}  // namespace marbleth
