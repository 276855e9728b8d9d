#include "platform/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/web/WebJs.h"

namespace marbleth {

void WebAnalytics::SetCollectionEnabled(bool enabled) {
  mb_js_analytics_enable(enabled ? 1 : 0);
}

void WebAnalytics::LogEvent(const std::string& name, const EventParameters& parameters) {
  // Pairs, not an object: the server keeps the parameters in the order sent.
  nlohmann::json pairs = nlohmann::json::array();
  for (const auto& [key, value] : parameters) pairs.push_back(nlohmann::json::array({key, value}));
  mb_js_analytics_log(name.c_str(),
                      pairs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

}  // namespace marbleth
