#include "server/WriteLimits.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

#include "server/DeviceCheck.h"
#include "server/JsonReply.h"
#include "server/ServerSettings.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/links/ClientRateLimiter.h"

namespace marbleth {

namespace {

void Refuse(HttpResponse& res, TokenBuckets::Clock::duration wait) {
  const auto seconds =
      static_cast<long long>(std::ceil(std::chrono::duration<double>(wait).count()));
  const std::string after = std::to_string(seconds < 1 ? 1 : seconds);
  res.SetHeader("Retry-After", after);
  SetNoStore(res);
  SetJsonReply(res, 429, {{"error", "too many requests; try again in " + after + " s"}});
}

}  // namespace

WriteLimits::WriteLimits(const ServerSettings& settings)
    : perDevice_(settings.deviceWrites > 0),
      perAddress_(settings.addressWrites > 0),
      devices_(settings.deviceWrites, std::chrono::minutes(1)),
      addresses_(settings.addressWrites, std::chrono::minutes(1)) {}

std::string WriteLimits::AddressKey(const std::string& address) {
  in6_addr six{};
  if (inet_pton(AF_INET6, address.c_str(), &six) != 1) return address;
  std::memset(six.s6_addr + 8, 0, 8);
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &six, text, sizeof text);
  return std::string(text) + "/64";
}

bool WriteLimits::Admit(const std::string& route, const HttpRequest& req, HttpResponse& res) {
  const std::string device = req.Header(DeviceCheck::kIdHeader);
  if (perDevice_ && DeviceCheck::IsValidId(device)) {
    if (auto wait = devices_.Take(route + ' ' + device)) {
      Refuse(res, *wait);
      return false;
    }
  }
  if (perAddress_) {
    const std::string address = AddressKey(ClientRateLimiter::ClientOf(req));
    if (auto wait = addresses_.Take(route + ' ' + address)) {
      Refuse(res, *wait);
      return false;
    }
  }
  return true;
}

}  // namespace marbleth
