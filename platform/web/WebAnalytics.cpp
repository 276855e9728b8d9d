#include "platform/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/web/WebJs.h"

namespace marbleth {

void WebAnalytics::LogEvent(const std::string& name, const EventParameters& parameters) {
  if (!enabled_) return;
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [key, value] : parameters) fields[key] = value;
  mb_js_analytics_log(
      name.c_str(), fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

}  // namespace marbleth
