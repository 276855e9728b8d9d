/*
 * Turns the raw parts of a request into values that handlers can compare. Header lookups walk the
 * list in order, so the first match wins. Query splits the raw text on each call and decodes a
 * name or value only after it is cut out, so an encoded "%26" or "%3D" inside one does not split
 * it.
 */
#include "server/http/HttpRequest.h"

#include <cctype>

namespace marbleth {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string PercentDecode(const std::string& text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Both digits must lie inside the text: "%41" has size 3, so 0 + 2 < 3 holds and it becomes
    // "A", while "%4" is copied unchanged.
    if (c == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return out;
}

std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

bool HttpRequest::HasHeader(const std::string& name) const {
  for (const auto& header : headers) {
    if (EqualsIgnoreCase(header.first, name)) return true;
  }
  return false;
}

std::optional<std::string> HttpRequest::Query(const std::string& name) const {
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    std::size_t eq = pair.find('=');
    std::string key = PercentDecode(pair.substr(0, eq), true);
    // The empty pair inside "a=1&&b=2" would decode to the key "", so it is skipped. A bare "a"
    // counts as present with an empty value.
    if (key == name && !pair.empty()) {
      return eq == std::string::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true);
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace marbleth
