#include "server/analytics/EventBatch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "server/analytics/EventRules.h"

namespace marbleth {

namespace {
using Json = nlohmann::ordered_json;
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kLongestPastDays = 30;
constexpr std::size_t kMaxParams = 8;

std::string EventDay(const Json& event, std::int64_t unixNow, std::int64_t oldest) {
  auto time = event.find("time");
  if (time != event.end() && time->is_number_integer()) {
    std::int64_t t = time->get<std::int64_t>();
    if (t >= oldest && t <= unixNow + kDay) return EventBatch::UtcDay(t);
  }
  return EventBatch::UtcDay(unixNow);
}

// Empty when `params` is allowed; else why not.
std::string CheckParams(const Json& params) {
  if (!params.is_object()) return "params must be an object of texts";
  if (params.size() > kMaxParams) return "too many params";
  for (const auto& [name, value] : params.items()) {
    if (!EventRules::IsKnownParameter(name)) return "unknown parameter \"" + name + "\"";
    if (!value.is_string()) return "parameter \"" + name + "\" must be a text";
    std::string why = EventRules::CheckValue(name, value.get<std::string>());
    if (!why.empty()) return why;
  }
  return {};
}

// Returns an empty text for an allowed event. "time" is accepted as a field but its type is not
// checked here, because EventDay falls back when it cannot use the value.
std::string CheckEvent(const Json& event) {
  if (!event.is_object()) return "must be an object";
  for (const auto& [key, value] : event.items()) {
    if (key != "name" && key != "params" && key != "time") return "unknown field \"" + key + "\"";
  }
  auto name = event.find("name");
  if (name == event.end() || !name->is_string()) return "name must be a text";
  if (!EventRules::IsKnownEvent(name->get<std::string>())) return "unknown event name";
  auto params = event.find("params");
  if (params != event.end()) return CheckParams(*params);
  return {};
}
}  // namespace

std::string EventBatch::UtcDay(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 11 print as 2025 and 12.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

EventBatch::Result EventBatch::Parse(const std::string& body, std::int64_t unixNow, int keepDays) {
  Result result;
  const std::int64_t oldest = unixNow - std::min<std::int64_t>(kLongestPastDays, keepDays) * kDay;
  Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    result.error = "body must be a JSON object";
    return result;
  }
  if (json.size() != 1 || !json.contains("events")) {
    result.error = "body must hold only \"events\"";
    return result;
  }
  const Json& events = json["events"];
  if (!events.is_array() || events.empty() || events.size() > kMaxEvents) {
    result.error = "events must be a list of 1 to 500 events";
    return result;
  }
  result.events.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    std::string why = CheckEvent(events[i]);
    if (!why.empty()) {
      result.error = "event " + std::to_string(i) + ": " + why;
      result.events.clear();
      return result;
    }
    const Json& event = events[i];
    Json params = event.contains("params") ? event["params"] : Json::object();
    result.events.push_back(
        {EventDay(event, unixNow, oldest), event["name"].get<std::string>(), params.dump()});
  }
  return result;
}

}  // namespace marbleth
