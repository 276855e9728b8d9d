#include "server/http/EventStream.h"

namespace marbleth {

namespace {

// An event name ends at the line: a newline in it would start a field of the
// caller's choosing.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

}  // namespace

std::string EventStream::Frame(const std::string& event, const std::string& data) {
  std::string frame;
  if (!event.empty()) frame.append("event: ").append(OneLine(event)).append("\n");
  std::size_t start = 0;
  for (;;) {
    std::size_t end = data.find('\n', start);
    std::string line = data.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    frame.append("data: ").append(line).append("\n");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  frame.append("\n");
  return frame;
}

bool EventStream::Send(const std::string& event, const std::string& data) {
  if (!IsOpen()) return false;
  return Deliver(Frame(event, data));
}

}  // namespace marbleth
