/*
 * Turns a body text into a JSON object or an error text, testing depth, syntax and the top-level
 * type in that order.
 */
#include "server/documents/DocumentBody.h"

namespace marbleth {

std::optional<nlohmann::json> DocumentBody::Parse(const std::string& text, std::string& error) {
  // Checked before parsing: the parse itself is what must not go deep.
  try {
    JsonScanner::CheckDepth(text);
  } catch (const JsonScanner::TooDeep&) {
    error = "the document is nested more than " + std::to_string(kMaxDepth) + " levels deep";
    return std::nullopt;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = "the body is not JSON (at byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  }
  // An array or a bare number such as 5 is valid JSON and gets this far.
  if (!document.is_object()) {
    error = "the body must be a JSON object";
    return std::nullopt;
  }
  return document;
}

}  // namespace marbleth
