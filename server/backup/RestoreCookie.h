#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace marbleth {

struct HttpRequest;

// The cookie that lets a browser whose site storage was cleared (and with
// it the device secret) get its backup back: it names a restore token of
// the device's backup. The server sets it on every stored backup; the page
// never sees it (HttpOnly), other sites' requests never carry it
// (SameSite=Lax), and it goes only to the backup routes (Path=/backup) and
// only over TLS or to a loopback host (Secure). Browsers cap a cookie's
// life at about 400 days; each upload renews it.
class RestoreCookie {
 public:
  static constexpr const char* kName = "marbleth_restore";
  static constexpr std::int64_t kLifetimeSeconds = 400LL * 24 * 60 * 60;
  static constexpr std::size_t kTokenBytes = 32;

  // A fresh token: 64 lower-case hex digits from the kernel's generator.
  static std::string MakeToken();
  // The token of the request's cookie when it has the token's form.
  static std::optional<std::string> TokenOf(const HttpRequest& request);
  // The stored form of a token: hex SHA-256 of a fixed prefix and the token.
  static std::string Hash(const std::string& token);

  // Set-Cookie values that set the token, and that remove the cookie.
  static std::string SetValue(const std::string& token);
  static std::string ClearValue();
};

}  // namespace marbleth
