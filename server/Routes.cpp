#include "server/Routes.h"

#include <algorithm>
#include <stdexcept>

namespace marbleth {

namespace {

std::string EscapeRegex(const std::string& text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string out;
  for (char c : text) {
    // "/a.b" becomes "/a\.b", so the dot matches only a dot.
    if (special.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

void CheckMethod(const std::string& method) {
  static const std::vector<std::string> supported{"GET", "POST", "PUT", "PATCH", "DELETE"};
  if (std::find(supported.begin(), supported.end(), method) == supported.end()) {
    throw std::invalid_argument("unsupported route method " + method);
  }
}

}  // namespace

void Routes::Add(const std::string& method, const std::string& path, Handler handler,
                 RouteOptions options) {
  AddPattern(method, EscapeRegex(path), std::move(handler), options);
}

void Routes::AddPattern(const std::string& method, const std::string& pattern, Handler handler,
                        RouteOptions options) {
  // HEAD is refused here because Find maps it to GET. A malformed pattern makes std::regex throw
  // at registration, not during a request.
  CheckMethod(method);
  routes_.push_back(Route{method, pattern, std::regex(pattern), std::move(handler), {}, options});
}

void Routes::AddEventStream(const std::string& path, StreamHandler handler, RouteOptions options) {
  std::string pattern = EscapeRegex(path);
  routes_.push_back(Route{"GET", pattern, std::regex(pattern), {}, std::move(handler), options});
}

bool Routes::AddGuard(const std::string& method, const std::string& path, Guard guard) {
  const std::string pattern = EscapeRegex(path);
  for (auto& route : routes_) {
    if (route.method != method || route.pattern != pattern || !route.handler) continue;
    route.handler = [guard, handler = std::move(route.handler)](const HttpRequest& req,
                                                                HttpResponse& res) {
      if (guard(req, res)) handler(req, res);
    };
    return true;
  }
  return false;
}

std::vector<std::string> Routes::MethodsFor(const std::string& path) const {
  std::vector<std::string> methods;
  for (const auto& route : routes_) {
    if (!std::regex_match(path, route.regex)) continue;
    if (std::find(methods.begin(), methods.end(), route.method) == methods.end()) {
      methods.push_back(route.method);
    }
  }
  return methods;
}

const Routes::Route* Routes::Find(const std::string& method, const std::string& path,
                                  std::vector<std::string>& captures) const {
  const std::string& wanted = method == "HEAD" ? std::string("GET") : method;
  for (const auto& route : routes_) {
    if (route.method != wanted) continue;
    std::smatch match;
    if (!std::regex_match(path, match, route.regex)) continue;
    captures.clear();
    // Group 0 is the whole path, so the first parenthesised group is captures[1]; a group that
    // took no part gives an empty string.
    for (const auto& group : match) captures.push_back(group.str());
    return &route;
  }
  return nullptr;
}

}  // namespace marbleth
