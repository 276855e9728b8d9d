#pragma once
#include <functional>
#include <map>
#include <string>

namespace marbleth {

class IPushMessaging {
 public:
  using TokenCallback = std::function<void(const std::string& token)>;
  using MessageCallback = std::function<void(const std::map<std::string, std::string>& data)>;
  virtual ~IPushMessaging() = default;
  virtual void Initialize(TokenCallback onToken, MessageCallback onMessage) = 0;
};

}  // namespace marbleth
