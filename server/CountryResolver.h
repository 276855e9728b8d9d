#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/http/HttpRequest.h"

namespace marbleth {

// Decides the two-letter country code answered by GET /country:
// 1. a fixed code for the whole deployment, when one is set;
// 2. else the code the proxy in front of the server puts in a header: the
//    configured header only (read from every peer: configuring it says
//    the proxy sets it), or when none is configured "CF-IPCountry", then
//    "X-Country-Code", read only from a trusted proxy (any client can send
//    them);
// 3. else the optional address lookup (an IP range table, say);
// 4. else "WW", the game's "unknown".
// A value that is not a country code (see IsCountryCode) is skipped.
class CountryResolver {
 public:
  // Returns a code for a client address, or nothing.
  using AddressLookup = std::function<std::optional<std::string>(const std::string& address)>;

  static constexpr const char* kUnknown = "WW";

  // `fixedCode`: empty for none. `headerName`: empty for the default pair.
  explicit CountryResolver(AddressLookup lookup = {}, std::string fixedCode = {},
                           std::string headerName = {});

  std::string Resolve(const HttpRequest& req) const;

  // Exactly two letters A-Z, and not a proxy's own "unknown" (XX).
  static bool IsCountryCode(const std::string& code);

 private:
  AddressLookup lookup_;
  std::string fixedCode_;
  std::vector<std::string> headers_;
  bool headerConfigured_ = false;
};

}  // namespace marbleth
