#pragma once
#include <stdexcept>
#include <string>

namespace marbleth {

// A store could not do what was asked: the backend is unreachable, answered
// with an error, or a stored value is damaged. Callers answer such a failure
// as a server error; nothing was changed unless the method says otherwise.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace marbleth
