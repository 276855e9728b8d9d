#pragma once
#include <string>

namespace marbleth {

class IShare {
 public:
  virtual ~IShare() = default;
  virtual void ShareText(const std::string& subject, const std::string& text) = 0;
};

}  // namespace marbleth
