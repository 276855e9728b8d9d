/*
 * Gives JSON replies one common form: compact, on a single line, with non-ASCII text left as UTF-8
 * rather than written as escapes.
 */
#include "server/JsonReply.h"

namespace marbleth {

std::string DumpJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SetJsonReply(HttpResponse& res, int status, const nlohmann::ordered_json& body) {
  res.status = status;
  res.SetContent(DumpJson(body), "application/json");
}

void SetNoStore(HttpResponse& res) {
  res.SetHeader("Cache-Control", "no-store");
}

}  // namespace marbleth
