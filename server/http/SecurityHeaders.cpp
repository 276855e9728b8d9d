#include "server/http/SecurityHeaders.h"

#include <cctype>

namespace marbleth {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsHostName(const std::string& host) {
  if (host.empty() || host.front() == '.' || host.back() == '.') return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  return true;
}

bool IsPort(const std::string& port) {
  return !port.empty() && port.size() <= 5 &&
         port.find_first_not_of("0123456789") == std::string::npos;
}

// An advert creative: a page of the web folder's ads/ folder.
bool IsCreative(const std::string& path) {
  return StartsWith(path, "/ads/") && EndsWith(path, ".html");
}

}  // namespace

SecurityHeaders::SecurityHeaders(const std::vector<std::string>& frameAncestors)
    : frameAncestors_("frame-ancestors 'self'") {
  for (const std::string& origin : frameAncestors) frameAncestors_ += " " + origin;
}

bool SecurityHeaders::IsFrameAncestor(const std::string& origin) {
  std::string rest;
  if (StartsWith(origin, "https://")) {
    rest = origin.substr(8);
  } else if (StartsWith(origin, "http://")) {
    rest = origin.substr(7);
  } else {
    return false;
  }
  if (StartsWith(rest, "*.")) rest = rest.substr(2);
  const std::size_t colon = rest.find(':');
  if (colon != std::string::npos && !IsPort(rest.substr(colon + 1))) return false;
  return IsHostName(rest.substr(0, colon));
}

void SecurityHeaders::Apply(const std::string& path, HttpResponse& res) const {
  res.SetHeader("X-Content-Type-Options", "nosniff");
  res.SetHeader("Referrer-Policy", kReferrerPolicy);
  std::string policy = res.Header(kPolicyHeader);
  if (policy.empty()) policy = IsCreative(path) ? kDocumentPolicy : kGamePolicy;
  res.SetHeader(kPolicyHeader, policy + "; " + frameAncestors_);
}

}  // namespace marbleth
