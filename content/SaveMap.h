#pragma once
#include <string>
#include <utility>
#include <vector>

#include "content/SaveValue.h"

namespace marbleth {

// The map a saveable record hands to the save store: text keys to values,
// kept in insertion order (the order in which the keys appear in the file).
class SaveMap {
 public:
  using Entry = std::pair<std::string, SaveValue>;

  // Replaces the value of an existing key in place, else appends the key.
  void Set(const std::string& key, SaveValue value);
  // Null when the key is absent.
  const SaveValue* Find(const std::string& key) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace marbleth
