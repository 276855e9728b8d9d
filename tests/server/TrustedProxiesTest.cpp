// Which X-Forwarded-For entry is the client: only a trusted peer's header
// counts, and then the nearest entry that is not a trusted proxy itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/http/TrustedProxies.h"

namespace marbleth {
namespace {

TEST(TrustedProxies, FindsTheClientBehindTrustedPeersOnly) {
  const TrustedProxies proxies({"127.0.0.1", "::1", "10.0.0.0/8", "fd00::/8"});
  struct Case {
    std::string peer;
    std::string forwardedFor;
    std::string client;
  };
  const std::vector<Case> cases{
      {"198.51.100.1", "203.0.113.9", "198.51.100.1"},  // untrusted peer: its own address
      {"127.0.0.1", "", "127.0.0.1"},
      {"127.0.0.1", "203.0.113.9", "203.0.113.9"},
      {"::1", "2001:db8::5", "2001:db8::5"},
      // The client's own entries come first; the proxy's is the last.
      {"127.0.0.1", "1.2.3.4, 203.0.113.9", "203.0.113.9"},
      // A chain of trusted proxies: the nearest untrusted entry.
      {"127.0.0.1", "1.2.3.4, 203.0.113.9, 10.1.2.3", "203.0.113.9"},
      {"127.0.0.1", "fd12::1,203.0.113.9,fd00::2", "203.0.113.9"},
      // Only trusted proxies: the farthest of them.
      {"127.0.0.1", "10.9.9.9", "10.9.9.9"},
      // Text that is no address ends the walk; the last address read stands.
      {"127.0.0.1", "203.0.113.9, <script>", "127.0.0.1"},
      {"127.0.0.1", "nonsense, 10.0.0.1", "10.0.0.1"},
      {"11.0.0.1", "203.0.113.9", "11.0.0.1"},  // outside 10.0.0.0/8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proxies.ClientOf(c.peer, c.forwardedFor), c.client)
        << c.peer << " / " << c.forwardedFor;
  }
  EXPECT_EQ(TrustedProxies().ClientOf("127.0.0.1", "203.0.113.9"), "127.0.0.1")
      << "by default nobody is trusted";
}

TEST(TrustedProxies, RangesAndTheirBounds) {
  const TrustedProxies proxies({"192.168.4.0/22", "2001:db8:aa00::/40", "203.0.113.7"});
  const std::vector<std::pair<std::string, bool>> cases{
      {"192.168.4.0", true},
      {"192.168.7.255", true},
      {"192.168.8.0", false},
      {"192.168.3.255", false},
      {"2001:db8:aaff::1", true},
      {"2001:db8:ab00::1", false},
      {"203.0.113.7", true},
      {"203.0.113.8", false},
      {"::ffff:203.0.113.7", true},
      {"not an address", false},
      {"", false},
  };
  for (const auto& [address, trusted] : cases) {
    EXPECT_EQ(proxies.Trusts(address), trusted) << address;
  }
  for (const std::string bad : {"", "10.0.0.0/33", "10.0.0.0/", "10.0.0/8", "::1/129", "host"}) {
    EXPECT_FALSE(TrustedProxies::IsValidEntry(bad)) << bad;
  }
}

}  // namespace
}  // namespace marbleth
