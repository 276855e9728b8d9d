/*
 * Takes a request body through a series of tests, each with its own 400 reply: a nesting scan of
 * the raw text, the parse, the object test and the member names. The scan comes first so that the
 * parser never works on deeply nested input.
 */
#include "server/JsonBody.h"

#include <algorithm>

#include "server/JsonReply.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace marbleth {

namespace {
// Deeper nesting than any of our bodies needs is refused before parsing.
constexpr int kMaxDepth = 8;

// Counts open brackets outside strings without judging the syntax: `[[1]]` reaches depth 2, `"[["`
// stays at 0, and a ninth open level returns true.
bool NestsTooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}
}  // namespace

std::optional<nlohmann::json> JsonBody::ParseObject(const HttpRequest& req, HttpResponse& res,
                                                    std::initializer_list<const char*> allowed) {
  if (NestsTooDeep(req.body)) {
    SetJsonReply(res, 400, {{"error", "body nests too deeply"}});
    return std::nullopt;
  }
  // The `false` turns parse exceptions off; bad text gives a discarded value instead.
  nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded()) {
    SetJsonReply(res, 400, {{"error", "body is not JSON"}});
    return std::nullopt;
  }
  if (!body.is_object()) {
    SetJsonReply(res, 400, {{"error", "body must be a JSON object"}});
    return std::nullopt;
  }
  // Only unknown names are refused: `{}` passes, so callers must check for the members they need.
  for (const auto& [key, value] : body.items()) {
    bool known = std::any_of(allowed.begin(), allowed.end(),
                             [&key = key](const char* name) { return key == name; });
    if (!known) {
      SetJsonReply(res, 400, {{"error", "unknown field \"" + key + "\""}});
      return std::nullopt;
    }
  }
  return body;
}

}  // namespace marbleth
