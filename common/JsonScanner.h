#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace marbleth {

// A fast reader of strict JSON for the save files, used where parsing into a
// JSON tree first would cost too much. It reads a subset of what
// nlohmann::ordered_json::parse reads, and wherever it reads a text the two
// agree exactly. Anything outside the subset (a byte order mark, an integer
// beyond 64 bits, malformed input) throws Unsupported; callers then hand the
// text to the full parser (ParseTree), which gives its own result or error.
//
// Nesting deeper than kMaxDepth throws TooDeep on both paths: the records
// are a few levels deep, and a file nested thousands of levels deep would
// otherwise exhaust the stack of the recursive readers and writers.
//
// Reading is pull style: the caller asks for the value it expects next.
//
//   scanner.Expect('{');
//   if (!scanner.Consume('}')) {
//     do {
//       std::string_view key = scanner.ReadKey();
//       ...read the value...
//     } while (scanner.Consume(','));
//     scanner.Expect('}');
//   }
class JsonScanner {
 public:
  struct Unsupported : std::runtime_error {
    Unsupported() : std::runtime_error("outside the fast JSON reader's subset") {}
  };
  struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("JSON nested too deeply") {}
  };
  static constexpr int kMaxDepth = 32;

  explicit JsonScanner(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}

  // Next character after white space, or '\0' at the end (not consumed).
  char Peek();
  // Consumes `c` if it comes next.
  bool Consume(char c);
  void Expect(char c);
  // Only white space is left.
  bool AtEnd();

  // A string value, its escapes decoded, into `out` (replacing its content).
  void ReadString(std::string& out);
  // An object key and the ':' after it. The view lasts until the next read.
  std::string_view ReadKey();
  bool ReadBool();
  // Consumes `null` if it comes next.
  bool ConsumeNull();
  // A number without fraction or exponent within [min, max].
  int64_t ReadInteger(int64_t min, int64_t max);

  // The whole text as nlohmann::ordered_json::parse(text) reads it: the same
  // value, or the same exception; TooDeep past kMaxDepth.
  static nlohmann::ordered_json Parse(const std::string& text);
  // nlohmann::ordered_json::parse(text) after a check of the nesting depth
  // (TooDeep past kMaxDepth).
  static nlohmann::ordered_json ParseTree(const std::string& text);
  // Throws TooDeep when arrays and objects in `text` nest deeper than
  // kMaxDepth (brackets inside strings do not count).
  static void CheckDepth(std::string_view text);

 private:
  void SkipSpace();
  void ReadEscape(std::string& out);
  uint32_t ReadHex4();
  // The token of a number; `integer` tells that it has no fraction or exponent.
  std::string_view ScanNumber(bool& integer);
  nlohmann::ordered_json ParseValue(int depth);

  const char* p_;
  const char* end_;
  std::string key_;
};

}  // namespace marbleth
