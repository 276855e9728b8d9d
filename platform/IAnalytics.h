#pragma once
#include <string>
#include <utility>
#include <vector>

namespace marbleth {

using EventParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const EventParameters& parameters) = 0;
};

}  // namespace marbleth
