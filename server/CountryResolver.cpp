#include "server/CountryResolver.h"

namespace marbleth {

CountryResolver::CountryResolver(AddressLookup lookup, std::string fixedCode,
                                 std::string headerName)
    : lookup_(std::move(lookup)), fixedCode_(std::move(fixedCode)) {
  if (headerName.empty()) {
    headers_ = {"CF-IPCountry", "X-Country-Code"};
  } else {
    headers_ = {std::move(headerName)};
    headerConfigured_ = true;
  }
}

std::string CountryResolver::Resolve(const HttpRequest& req) const {
  if (IsCountryCode(fixedCode_)) return fixedCode_;
  for (const auto& header : headers_) {
    if (!headerConfigured_ && !req.viaTrustedProxy) break;
    std::string code = req.Header(header);
    if (IsCountryCode(code)) return code;
  }
  if (lookup_) {
    auto code = lookup_(req.client.empty() ? req.clientAddress : req.client);
    if (code && IsCountryCode(*code)) return *code;
  }
  return kUnknown;
}

bool CountryResolver::IsCountryCode(const std::string& code) {
  if (code.size() != 2 || code == "XX") return false;
  // Lower case is refused, not converted: "us" fails where "US" passes.
  for (char c : code) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace marbleth
