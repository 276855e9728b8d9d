#include "server/backup/RestoreCookie.h"

#include <string_view>

#include "server/RandomToken.h"
#include "server/http/HttpRequest.h"
#include "server/storage/Sha256.h"

namespace marbleth {

namespace {

constexpr std::string_view kAttributes = "; Path=/backup; HttpOnly; Secure; SameSite=Lax";

bool IsToken(std::string_view text) {
  if (text.size() != 2 * RestoreCookie::kTokenBytes) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string RestoreCookie::MakeToken() {
  return RandomToken::Hex(kTokenBytes);
}

std::optional<std::string> RestoreCookie::TokenOf(const HttpRequest& request) {
  const std::string header = request.Header("Cookie");
  std::string_view rest = header;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    std::string_view pair = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos || Trim(pair.substr(0, equals)) != kName) continue;
    std::string_view value = Trim(pair.substr(equals + 1));
    if (IsToken(value)) return std::string(value);
  }
  return std::nullopt;
}

std::string RestoreCookie::Hash(const std::string& token) {
  Sha256 hasher;
  hasher.Update("marbleth-restore-token:");
  hasher.Update(token);
  return Sha256::ToHex(hasher.Final());
}

std::string RestoreCookie::SetValue(const std::string& token) {
  return std::string(kName) + "=" + token + "; Max-Age=" + std::to_string(kLifetimeSeconds) +
         std::string(kAttributes);
}

std::string RestoreCookie::ClearValue() {
  return std::string(kName) + "=; Max-Age=0" + std::string(kAttributes);
}

}  // namespace marbleth
