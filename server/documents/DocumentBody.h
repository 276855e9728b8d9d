#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/JsonScanner.h"

namespace marbleth {

// Reads the body of a document write: strict JSON (UTF-8), a JSON object at
// the top, nested at most kMaxDepth levels (so no text can drive the
// parser or the stores deep into the stack).
class DocumentBody {
 public:
  // The save files' limit, checked by the same scanner.
  static constexpr int kMaxDepth = JsonScanner::kMaxDepth;

  // The document, or nothing with `error` set to a text for the client.
  static std::optional<nlohmann::json> Parse(const std::string& text, std::string& error);
};

}  // namespace marbleth
