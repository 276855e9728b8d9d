#pragma once
#include <functional>
#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace marbleth {

// Decides the two-letter country code answered by GET /country. A code set
// by the proxy in front of the server ("CF-IPCountry", then
// "X-Country-Code") wins; else the optional address lookup (an IP range
// table, say) is asked; else the answer is "WW", the game's "unknown".
class CountryResolver {
 public:
  // Returns a code for a client address, or nothing.
  using AddressLookup = std::function<std::optional<std::string>(const std::string& address)>;

  static constexpr const char* kUnknown = "WW";

  explicit CountryResolver(AddressLookup lookup = {});

  std::string Resolve(const httplib::Request& req) const;

  // Exactly two letters A-Z, and not a proxy's own "unknown" (XX).
  static bool IsCountryCode(const std::string& code);

 private:
  AddressLookup lookup_;
};

}  // namespace marbleth
