#pragma once
#include <string>

#include "content/ISaveable.h"
#include "content/SaveJson.h"

namespace marbleth {

// What `record` would write to its save file, as JSON text (an empty
// object when it has nothing to save).
inline std::string SavedText(ISaveable& record) {
  return SaveJson::ConvertToJsonString(record.Save().value_or(SaveMap()));
}

}  // namespace marbleth
