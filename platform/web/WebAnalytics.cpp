#include "platform/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

namespace marbleth {

namespace {

// clang-format off
EM_JS(void, mb_js_analytics_log, (const char* name, const char* parametersJson), {
  console.debug("marbleth event", UTF8ToString(name), JSON.parse(UTF8ToString(parametersJson)));
});
// clang-format on

}  // namespace

void WebAnalytics::LogEvent(const std::string& name, const EventParameters& parameters) {
  if (!enabled_) return;
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [key, value] : parameters) fields[key] = value;
  mb_js_analytics_log(
      name.c_str(), fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

}  // namespace marbleth
