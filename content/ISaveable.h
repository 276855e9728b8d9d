#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/SaveMap.h"

namespace marbleth {

// A record that the save store keeps in one JSON file named after SaveId().
class ISaveable {
 public:
  virtual ~ISaveable() = default;
  // Base name of the record's file, e.g. "game_data".
  virtual std::string SaveId() const = 0;
  // The record's whole state, one entry per stored field in file order.
  // Nothing is written as an empty map.
  virtual std::optional<SaveMap> Save() = 0;
  // Fills the record from its parsed file. With exists false (no file found)
  // the record keeps its constructed defaults. May throw when a value does
  // not convert; fields read before it keep their loaded values.
  virtual void LoadSaveData(bool exists, const nlohmann::ordered_json& data) = 0;
};

}  // namespace marbleth
