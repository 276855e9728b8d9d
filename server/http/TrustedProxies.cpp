#include "server/http/TrustedProxies.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace marbleth {

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An IPv4 address, an IPv6 one, or an IPv4-mapped IPv6 one (read as IPv4,
// as the server reports its peers).
bool ParseAddress(const std::string& text, bool& v6, unsigned char bytes[16]) {
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    v6 = false;
    std::memcpy(bytes, &v4, 4);
    return true;
  }
  in6_addr six{};
  if (inet_pton(AF_INET6, text.c_str(), &six) != 1) return false;
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(six.s6_addr, kMapped, 12) == 0) {
    v6 = false;
    std::memcpy(bytes, six.s6_addr + 12, 4);
    return true;
  }
  v6 = true;
  std::memcpy(bytes, six.s6_addr, 16);
  return true;
}

}  // namespace

TrustedProxies::TrustedProxies(const std::vector<std::string>& entries) {
  for (const auto& entry : entries) {
    Range range;
    if (ParseRange(entry, range)) ranges_.push_back(range);
  }
}

bool TrustedProxies::IsValidEntry(const std::string& entry) {
  Range range;
  return ParseRange(entry, range);
}

bool TrustedProxies::ParseRange(const std::string& entry, Range& range) {
  const auto slash = entry.find('/');
  if (!ParseAddress(entry.substr(0, slash), range.v6, range.bytes)) return false;
  const int bits = range.v6 ? 128 : 32;
  range.prefix = bits;
  if (slash == std::string::npos) return true;
  const std::string prefix = entry.substr(slash + 1);
  auto [end, ec] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), range.prefix);
  return !prefix.empty() && ec == std::errc() && end == prefix.data() + prefix.size() &&
         range.prefix >= 0 && range.prefix <= bits;
}

bool TrustedProxies::Contains(const Range& range, const std::string& address) {
  bool v6 = false;
  unsigned char bytes[16] = {};
  if (!ParseAddress(address, v6, bytes) || v6 != range.v6) return false;
  const int whole = range.prefix / 8;
  if (std::memcmp(bytes, range.bytes, static_cast<std::size_t>(whole)) != 0) return false;
  const int rest = range.prefix % 8;
  if (rest == 0) return true;
  const auto mask = static_cast<unsigned char>(0xff << (8 - rest));
  return (bytes[whole] & mask) == (range.bytes[whole] & mask);
}

bool TrustedProxies::Trusts(const std::string& address) const {
  for (const auto& range : ranges_) {
    if (Contains(range, address)) return true;
  }
  return false;
}

std::string TrustedProxies::ClientOf(const std::string& peer,
                                     const std::string& forwardedFor) const {
  if (!Trusts(peer)) return peer;
  std::string client = peer;
  std::size_t end = forwardedFor.size();
  while (end > 0) {
    const std::size_t comma = forwardedFor.rfind(',', end - 1);
    const std::size_t start = comma == std::string::npos ? 0 : comma + 1;
    const std::string entry = Trim(forwardedFor.substr(start, end - start));
    bool v6 = false;
    unsigned char bytes[16] = {};
    // A proxy writes addresses only; anything else is the client's own text.
    if (!ParseAddress(entry, v6, bytes)) break;
    client = entry;
    if (!Trusts(entry)) break;
    if (comma == std::string::npos) break;
    end = comma;
  }
  return client;
}

}  // namespace marbleth
