/*
 * Checks an uploaded backup and returns it as compact JSON, or says what is wrong with it.
 * Validate parses the text under a depth limit, checks the two top-level members, and then has one
 * helper look at each record. The helpers return the first fault they find, or nothing. Only a
 * body that passes all of this is written out again.
 */
#include "server/backup/BackupBody.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace marbleth {

namespace {

using Json = nlohmann::ordered_json;

// Not derived from Json::exception, so Validate can tell excessive nesting from broken JSON and
// word the error accordingly.
struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("too deep") {}
};

// Throws TooDeep or Json::exception.
Json Parse(const std::string& text) {
  return Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
    // The callback runs while the text is being read, so throwing here stops the parse before the
    // deeper levels are built. Returning true keeps the value.
    if (depth > BackupBody::kMaxDepth) throw TooDeep();
    return true;
  });
}

bool IsWholeNumber(const Json& value) {
  // Goes by how the number is written: 3 and -3 pass, 3.0 is a floating-point value and does not.
  return value.is_number_integer();
}

// May also throw, since the level list can be JSON text that needs a parse of its own; Validate
// catches that around the call.
std::optional<std::string> PlayerRecordFault(const Json& record) {
  if (!record.is_object()) return "game_data must be a JSON object";
  for (const char* key : {"coins", "level_completed"}) {
    auto it = record.find(key);
    if (it == record.end() || !IsWholeNumber(*it)) {
      return std::string("game_data.") + key + " must be a whole number";
    }
  }
  auto stored = record.find("level_data_base");
  if (stored == record.end()) return "game_data.level_data_base is missing";
  // The record keeps the list as JSON text; an inline list reads the same.
  Json levels = *stored;
  // Only the copy is replaced by the parsed list. The record keeps the text as it was sent, and
  // its depth is counted afresh from its own top level.
  if (stored->is_string()) {
    levels = Parse(stored->get_ref<const std::string&>());
  }
  if (!levels.is_array()) return "game_data.level_data_base must be a list";
  for (const Json& db : levels) {
    if (!db.is_object()) return "game_data.level_data_base must hold objects";
    for (const char* key : {"stars", "questionSolved"}) {
      auto it = db.find(key);
      if (it != db.end() && !IsWholeNumber(*it)) {
        return std::string("game_data.level_data_base[].") + key + " must be a whole number";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> SettingsRecordFault(const Json& record) {
  if (!record.is_object()) return "firestore_data must be a JSON object";
  for (const auto& [key, value] : record.items()) {
    // Structured means an object or a list; null, booleans, numbers and texts pass.
    if (value.is_structured()) return "firestore_data." + key + " must be a single value";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BackupBody::Validate(const std::string& text, std::string& error) {
  Json body;
  try {
    body = Parse(text);
  } catch (const TooDeep&) {
    error = "body nests too deeply";
    return std::nullopt;
  } catch (const Json::exception&) {
    error = "body is not JSON";
    return std::nullopt;
  }
  if (!body.is_object()) {
    error = "body must be a JSON object";
    return std::nullopt;
  }
  for (const auto& [key, value] : body.items()) {
    if (key != "game_data" && key != "firestore_data") {
      error = "unknown field \"" + key + "\"";
      return std::nullopt;
    }
  }
  if (!body.contains("game_data") || !body.contains("firestore_data")) {
    error = "a backup holds both game_data and firestore_data";
    return std::nullopt;
  }
  std::optional<std::string> fault;
  // A second try block, because the same exceptions now concern the embedded level text and need a
  // message that names it.
  try {
    fault = PlayerRecordFault(body["game_data"]);
  } catch (const TooDeep&) {
    fault = "game_data.level_data_base nests too deeply";
  } catch (const Json::exception&) {
    fault = "game_data.level_data_base is not JSON";
  }
  if (!fault) fault = SettingsRecordFault(body["firestore_data"]);
  if (fault) {
    error = *fault;
    return std::nullopt;
  }
  // An indent of -1 gives one line, and false leaves non-ASCII text unescaped. With the replace
  // handler, invalid UTF-8 would become a replacement character instead of an exception.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace marbleth
