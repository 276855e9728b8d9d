#pragma once
#include <stdexcept>
#include <string>

namespace marbleth {

// A storage failure: the database could not be opened, migrated, or a
// statement failed. The message carries SQLite's own text.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace marbleth
