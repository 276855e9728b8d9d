#pragma once
#include <string>
#include <vector>

namespace marbleth {

// The proxies whose forwarding headers the server believes (--trusted-proxy):
// exact addresses ("127.0.0.1", "::1") or ranges ("10.0.0.0/8",
// "fd00::/8"). Any other peer may write whatever it likes into
// X-Forwarded-For or a country header, so for it only the socket's address
// counts.
class TrustedProxies {
 public:
  TrustedProxies() = default;
  // Entries that are not an address or a range are skipped (the settings
  // check them first; see IsValidEntry).
  explicit TrustedProxies(const std::vector<std::string>& entries);

  bool Trusts(const std::string& address) const;

  // The client behind `peer`: `peer` itself unless it is trusted; else the
  // nearest X-Forwarded-For entry, from the right, that is not itself a
  // trusted proxy (each proxy appends the address it was reached from;
  // entries left of the first untrusted one are whatever the client sent).
  std::string ClientOf(const std::string& peer, const std::string& forwardedFor) const;

  static bool IsValidEntry(const std::string& entry);

 private:
  struct Range {
    bool v6 = false;
    unsigned char bytes[16] = {};
    int prefix = 0;
  };
  static bool ParseRange(const std::string& entry, Range& range);
  static bool Contains(const Range& range, const std::string& address);

  std::vector<Range> ranges_;
};

}  // namespace marbleth
