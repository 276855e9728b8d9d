#pragma once
#include <string>

namespace marbleth {

// Text resources shipped inside the app (the built-in content "db", the
// "names" lists, ...).
class ITextResources {
 public:
  virtual ~ITextResources() = default;
  // False when there is no such resource.
  virtual bool Load(const std::string& name, std::string& out) const = 0;
};

}  // namespace marbleth
