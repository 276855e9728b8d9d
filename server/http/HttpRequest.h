#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marbleth {

// One HTTP request as route handlers see it. The network layer fills it; a
// handler only reads it.
//
// - `method`: upper-case as sent ("GET", "POST", ...). A HEAD request reaches
//   GET handlers with method "HEAD"; the server drops the reply body.
// - `target`: the request target exactly as sent ("/doc/a%20b?x=1").
// - `path`: the target's path, percent-decoded ("/doc/a b"). It may hold any
//   byte, including "/" decoded from "%2F": never use it as a file name.
// - `captures`: for a pattern route, the regular expression's groups
//   (captures[0] is the whole path, as in std::smatch); empty otherwise.
// - `query`: the raw text after "?" (not decoded); read values with Query().
// - `headers`: name/value pairs in the order sent; read them with Header().
// - `body`: the whole body, at most the route's body cap.
// - `clientAddress`: the peer's IP address ("127.0.0.1", "::1"). Behind a
//   proxy this is the proxy's address.
// - `viaTrustedProxy`: the peer is a proxy named in --trusted-proxy, so the
//   headers it adds (X-Forwarded-For, the country) can be believed.
// - `client`: whom the request comes from: `clientAddress`, or behind a
//   trusted proxy the address it forwarded (see TrustedProxies).
struct HttpRequest {
  std::string method;
  std::string target;
  std::string path;
  std::vector<std::string> captures;
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string clientAddress;
  bool viaTrustedProxy = false;
  std::string client;

  // The first header named `name` (case-insensitive), or "" when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  // The decoded value of the first query parameter `name` ("a+b" and "a%20b"
  // are both "a b"), or nothing when absent.
  std::optional<std::string> Query(const std::string& name) const;
};

// Decodes %XX escapes; with `plusIsSpace` also "+" (query strings). A "%" not
// followed by two hex digits is kept as it stands.
std::string PercentDecode(const std::string& text, bool plusIsSpace = false);

// ASCII case-insensitive comparison, as header names compare.
bool EqualsIgnoreCase(const std::string& a, const std::string& b);

}  // namespace marbleth
