#include "common/JsonScanner.h"

#include <charconv>
#include <cstring>

#include "common/Utf8.h"

namespace marbleth {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Bytes of the well-formed UTF-8 sequence at p (lead byte 0x80 or above);
// throws when it is not one.
size_t SequenceLength(const char* p, const char* end) {
  const size_t length = Utf8SequenceLength(std::string_view(p, static_cast<size_t>(end - p)), 0);
  if (length == 0) throw JsonScanner::Unsupported();
  return length;
}

}  // namespace

void JsonScanner::SkipSpace() {
  while (p_ != end_ && IsSpace(*p_)) ++p_;
}

char JsonScanner::Peek() {
  SkipSpace();
  return p_ == end_ ? '\0' : *p_;
}

bool JsonScanner::Consume(char c) {
  if (Peek() != c || p_ == end_) return false;
  ++p_;
  return true;
}

void JsonScanner::Expect(char c) {
  if (!Consume(c)) throw Unsupported();
}

bool JsonScanner::AtEnd() {
  SkipSpace();
  return p_ == end_;
}

void JsonScanner::ReadString(std::string& out) {
  Expect('"');
  out.clear();
  const char* run = p_;
  for (;;) {
    if (p_ == end_) throw Unsupported();
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      out.append(run, p_);
      ++p_;
      return;
    }
    if (c == '\\') {
      out.append(run, p_);
      ++p_;
      ReadEscape(out);
      run = p_;
    } else if (c < 0x20) {
      throw Unsupported();
    } else if (c < 0x80) {
      ++p_;
    } else {
      p_ += SequenceLength(p_, end_);
    }
  }
}

std::string_view JsonScanner::ReadKey() {
  if (Peek() != '"') throw Unsupported();
  // Plain ASCII keys without escapes are read in place.
  const char* start = p_ + 1;
  const char* q = start;
  while (q != end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20 &&
         static_cast<unsigned char>(*q) < 0x80) {
    ++q;
  }
  std::string_view key;
  if (q != end_ && *q == '"') {
    key = std::string_view(start, static_cast<size_t>(q - start));
    p_ = q + 1;
  } else {
    ReadString(key_);
    key = key_;
  }
  Expect(':');
  return key;
}

uint32_t JsonScanner::ReadHex4() {
  if (end_ - p_ < 4) throw Unsupported();
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = *p_++;
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<uint32_t>(c - 'A' + 10);
    } else {
      throw Unsupported();
    }
  }
  return value;
}

void JsonScanner::ReadEscape(std::string& out) {
  if (p_ == end_) throw Unsupported();
  const char c = *p_++;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      out += c;
      return;
    case 'b':
      out += '\b';
      return;
    case 'f':
      out += '\f';
      return;
    case 'n':
      out += '\n';
      return;
    case 'r':
      out += '\r';
      return;
    case 't':
      out += '\t';
      return;
    case 'u':
      break;
    default:
      throw Unsupported();
  }
  uint32_t code = ReadHex4();
  if (code >= 0xDC00 && code <= 0xDFFF) throw Unsupported();  // a lone low surrogate
  if (code >= 0xD800 && code <= 0xDBFF) {
    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') throw Unsupported();
    p_ += 2;
    const uint32_t low = ReadHex4();
    if (low < 0xDC00 || low > 0xDFFF) throw Unsupported();
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendUtf8(out, static_cast<char32_t>(code));
}

bool JsonScanner::ReadBool() {
  SkipSpace();
  const auto rest = static_cast<size_t>(end_ - p_);
  if (rest >= 4 && std::memcmp(p_, "true", 4) == 0) {
    p_ += 4;
    return true;
  }
  if (rest >= 5 && std::memcmp(p_, "false", 5) == 0) {
    p_ += 5;
    return false;
  }
  throw Unsupported();
}

bool JsonScanner::ConsumeNull() {
  SkipSpace();
  if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
    p_ += 4;
    return true;
  }
  return false;
}

std::string_view JsonScanner::ScanNumber(bool& integer) {
  SkipSpace();
  const char* start = p_;
  if (p_ != end_ && *p_ == '-') ++p_;
  if (p_ == end_ || !IsDigit(*p_)) throw Unsupported();
  if (*p_ == '0') {
    ++p_;
  } else {
    while (p_ != end_ && IsDigit(*p_)) ++p_;
  }
  integer = true;
  if (p_ != end_ && *p_ == '.') {
    integer = false;
    ++p_;
    if (p_ == end_ || !IsDigit(*p_)) throw Unsupported();
    while (p_ != end_ && IsDigit(*p_)) ++p_;
  }
  if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
    integer = false;
    ++p_;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) throw Unsupported();
    while (p_ != end_ && IsDigit(*p_)) ++p_;
  }
  return std::string_view(start, static_cast<size_t>(p_ - start));
}

int64_t JsonScanner::ReadInteger(int64_t min, int64_t max) {
  bool integer = false;
  const std::string_view token = ScanNumber(integer);
  if (!integer) throw Unsupported();
  int64_t value = 0;
  const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || stop != token.data() + token.size()) throw Unsupported();
  if (value < min || value > max) throw Unsupported();
  return value;
}

nlohmann::ordered_json JsonScanner::ParseValue(int depth) {
  using Json = nlohmann::ordered_json;
  const char next = Peek();
  // `depth` containers enclose this value; one more may not pass the limit.
  if ((next == '{' || next == '[') && depth >= kMaxDepth) throw TooDeep();
  switch (next) {
    case '{': {
      ++p_;
      Json object = Json::object();
      if (Consume('}')) return object;
      do {
        std::string key(ReadKey());
        object[key] = ParseValue(depth + 1);  // a repeated key keeps the last value
      } while (Consume(','));
      Expect('}');
      return object;
    }
    case '[': {
      ++p_;
      Json array = Json::array();
      if (Consume(']')) return array;
      do {
        array.push_back(ParseValue(depth + 1));
      } while (Consume(','));
      Expect(']');
      return array;
    }
    case '"': {
      std::string text;
      ReadString(text);
      return Json(std::move(text));
    }
    case 't':
    case 'f':
      return Json(ReadBool());
    case 'n':
      if (!ConsumeNull()) throw Unsupported();
      return Json(nullptr);
    default:
      break;
  }
  bool integer = false;
  const std::string_view token = ScanNumber(integer);
  const char* end = token.data() + token.size();
  if (integer && token[0] == '-') {
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc() || stop != end) throw Unsupported();
    return Json(value);
  }
  if (integer) {
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc() || stop != end) throw Unsupported();
    return Json(value);
  }
  // Fractions are rare in the save files: the full parser reads the token,
  // so that the value is exactly its.
  return Json::parse(token);
}

nlohmann::ordered_json JsonScanner::Parse(const std::string& text) {
  try {
    JsonScanner scanner(text);
    nlohmann::ordered_json value = scanner.ParseValue(0);
    if (!scanner.AtEnd()) throw Unsupported();
    return value;
  } catch (const Unsupported&) {
    return ParseTree(text);
  }
}

nlohmann::ordered_json JsonScanner::ParseTree(const std::string& text) {
  CheckDepth(text);
  return nlohmann::ordered_json::parse(text);
}

void JsonScanner::CheckDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) throw TooDeep();
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

}  // namespace marbleth
