#pragma once
#include <string>
#include <utility>
#include <vector>

namespace marbleth {

// The reply a route handler fills. It starts as 200 with no headers and an
// empty body. The server adds Content-Length, Date-free framing and the
// keep-alive headers itself; a handler sets only what describes its reply.
// An error status (400 and up) with an empty body gets the server's JSON
// error body; a body the handler wrote is kept.
struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Replaces every header named `name` (case-insensitive) by one with `value`.
  void SetHeader(const std::string& name, const std::string& value);
  // The first header named `name`, or "" when absent.
  std::string Header(const std::string& name) const;
  // Sets the body and its Content-Type.
  void SetContent(std::string content, const std::string& contentType);
};

}  // namespace marbleth
