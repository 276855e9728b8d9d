#include "server/CountryResolver.h"

#include <httplib.h>

namespace marbleth {

CountryResolver::CountryResolver(AddressLookup lookup) : lookup_(std::move(lookup)) {}

std::string CountryResolver::Resolve(const httplib::Request& req) const {
  for (const char* header : {"CF-IPCountry", "X-Country-Code"}) {
    std::string code = req.get_header_value(header);
    if (IsCountryCode(code)) return code;
  }
  if (lookup_) {
    auto code = lookup_(req.remote_addr);
    if (code && IsCountryCode(*code)) return *code;
  }
  return kUnknown;
}

bool CountryResolver::IsCountryCode(const std::string& code) {
  if (code.size() != 2 || code == "XX") return false;
  for (char c : code) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace marbleth
