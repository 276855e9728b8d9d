#include "server/JsonReply.h"

#include <httplib.h>

namespace marbleth {

std::string DumpJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SetJsonReply(httplib::Response& res, int status, const nlohmann::ordered_json& body) {
  res.status = status;
  res.set_content(DumpJson(body), "application/json");
}

void SetNoStore(httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
}

}  // namespace marbleth
