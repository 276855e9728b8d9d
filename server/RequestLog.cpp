/*
 * Builds log lines whose fields are split by spaces. Both formatters pass request text through one
 * escaper, and the failure line embeds an ordinary request line.
 */
#include "server/RequestLog.h"

namespace marbleth {

namespace {

// Counts input bytes, not output: an escaped byte grows to four characters, so a cut text can
// still reach 800 characters plus the dots.
constexpr std::size_t kMaxLoggedText = 200;

// Space separates the fields of a line, so only free text keeps it.
std::string EscapeForLog(const std::string& text, bool keepSpaces = false) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxLoggedText; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, as \x5c, so a literal "\x0a" in a path cannot be mistaken for
    // an escaped newline.
    bool plain = (c > 0x20 || (keepSpaces && c == 0x20)) && c < 0x7f && c != '\\';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  if (text.size() > kMaxLoggedText) out += "...";
  return out;
}

}  // namespace

std::string FormatRequestLogLine(const std::string& method, const std::string& path, int status,
                                 long long milliseconds) {
  return EscapeForLog(method) + " " + EscapeForLog(path) + " " + std::to_string(status) + " " +
         std::to_string(milliseconds) + "ms";
}

std::string FormatHandlerFailureLogLine(const std::string& method, const std::string& path,
                                        const std::string& what) {
  std::string line = "handler failed: ";
  line.append(FormatRequestLogLine(method, path, 500, 0))
      .append(": ")
      .append(EscapeForLog(what, true));
  return line;
}

}  // namespace marbleth
