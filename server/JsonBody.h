#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace marbleth {

struct HttpRequest;
struct HttpResponse;

// Reads a request body that must be one JSON object holding only the
// named members. Otherwise returns nothing with `res` set to a 400 JSON
// error naming the fault (not JSON, not an object, an unknown member).
class JsonBody {
 public:
  static std::optional<nlohmann::json> ParseObject(const HttpRequest& req, HttpResponse& res,
                                                   std::initializer_list<const char*> allowed);
};

}  // namespace marbleth
