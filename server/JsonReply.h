#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "server/http/HttpResponse.h"

namespace marbleth {

// Serialises `value` for a reply. Text that is not valid UTF-8 (a decoded
// request path, for example) is replaced rather than throwing.
std::string DumpJson(const nlohmann::ordered_json& value);

// Sets `body` as the reply with status `status` and a JSON content type.
void SetJsonReply(HttpResponse& res, int status, const nlohmann::ordered_json& body);

// Replies that must never be stored by a cache (clocks, probes, health).
void SetNoStore(HttpResponse& res);

}  // namespace marbleth
