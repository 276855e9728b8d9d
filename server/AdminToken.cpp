#include "server/AdminToken.h"

#include "server/ServerSettings.h"
#include "server/http/HttpRequest.h"

namespace marbleth {

bool AdminToken::Allows(const ServerSettings& settings, const HttpRequest& request) {
  if (settings.adminToken.empty()) return false;
  const std::string header = request.Header("Authorization");
  const std::string prefix = "Bearer ";
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return SameText(header.substr(prefix.size()), settings.adminToken);
}

bool AdminToken::SameText(const std::string& a, const std::string& b) {
  // Every byte of the longer text is looked at, so the time says nothing
  // about where the texts differ.
  const size_t length = a.size() > b.size() ? a.size() : b.size();
  unsigned char difference = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned char>(x ^ y);
  }
  return difference == 0;
}

}  // namespace marbleth
