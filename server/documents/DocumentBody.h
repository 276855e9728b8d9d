#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace marbleth {

// Reads the body of a document write: strict JSON (UTF-8), a JSON object at
// the top, nested at most kMaxDepth levels (so no text can drive the
// parser or the stores deep into the stack).
class DocumentBody {
 public:
  static constexpr int kMaxDepth = 32;

  // The document, or nothing with `error` set to a text for the client.
  static std::optional<nlohmann::json> Parse(const std::string& text, std::string& error);
  // The deepest nesting of maps and arrays in `text` (0 for a bare value),
  // stopping once it passes `limit`. Texts in quotes do not count.
  static int Depth(const std::string& text, int limit);
};

}  // namespace marbleth
