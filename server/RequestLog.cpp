#include "server/RequestLog.h"

namespace marbleth {

namespace {

constexpr std::size_t kMaxLoggedPath = 200;

std::string EscapeForLog(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxLoggedPath; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c > 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  if (text.size() > kMaxLoggedPath) out += "...";
  return out;
}

}  // namespace

std::string FormatRequestLogLine(const std::string& method, const std::string& path, int status,
                                 long long milliseconds) {
  return EscapeForLog(method) + " " + EscapeForLog(path) + " " + std::to_string(status) + " " +
         std::to_string(milliseconds) + "ms";
}

}  // namespace marbleth
