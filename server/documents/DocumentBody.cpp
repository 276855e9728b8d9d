#include "server/documents/DocumentBody.h"

namespace marbleth {

int DocumentBody::Depth(const std::string& text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> DocumentBody::Parse(const std::string& text, std::string& error) {
  // Checked before parsing: the parse itself is what must not go deep.
  if (Depth(text, kMaxDepth) > kMaxDepth) {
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
  if (!document.is_object()) {
    error = "the body must be a JSON object";
    return std::nullopt;
  }
  return document;
}

}  // namespace marbleth
