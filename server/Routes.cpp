#include "server/Routes.h"

#include <algorithm>
#include <stdexcept>

namespace marbleth {

namespace {

std::string EscapeRegex(const std::string& text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string out;
  for (char c : text) {
    if (special.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

void Routes::Add(const std::string& method, const std::string& path, Handler handler) {
  AddPattern(method, EscapeRegex(path), std::move(handler));
}

void Routes::AddPattern(const std::string& method, const std::string& pattern, Handler handler) {
  routes_.push_back(Route{method, pattern, std::regex(pattern), std::move(handler)});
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

void Routes::InstallInto(httplib::Server& server) const {
  for (const auto& route : routes_) {
    if (route.method == "GET") {
      server.Get(route.pattern, route.handler);
    } else if (route.method == "POST") {
      server.Post(route.pattern, route.handler);
    } else if (route.method == "PUT") {
      server.Put(route.pattern, route.handler);
    } else if (route.method == "PATCH") {
      server.Patch(route.pattern, route.handler);
    } else if (route.method == "DELETE") {
      server.Delete(route.pattern, route.handler);
    } else {
      throw std::invalid_argument("unsupported route method " + route.method);
    }
  }
}

}  // namespace marbleth
