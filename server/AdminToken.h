#pragma once
#include <string>

namespace marbleth {

struct HttpRequest;
struct ServerSettings;

// The check of operator routes (publishing content, sending pushes, reading
// counts): the request carries "Authorization: Bearer <token>" with the
// deployment's admin token. An empty setting refuses everyone. The
// comparison takes the same time whatever the sent text, and neither the
// token nor the header is ever logged.
class AdminToken {
 public:
  static bool Allows(const ServerSettings& settings, const HttpRequest& request);
  // Compares the whole of both texts, in time that depends only on their
  // lengths.
  static bool SameText(const std::string& a, const std::string& b);
};

}  // namespace marbleth
