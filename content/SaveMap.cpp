/*
 * Finds keys by scanning the entries from the front, so a replaced value keeps its key's old place
 * in the file.
 */
#include "content/SaveMap.h"

namespace marbleth {

void SaveMap::Set(const std::string& key, SaveValue value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

const SaveValue* SaveMap::Find(const std::string& key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

}  // namespace marbleth
