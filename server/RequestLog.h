#pragma once
#include <string>

namespace marbleth {

// One access-log line: "GET /get_time 200 3ms". Only the method, the path
// (never the query string, headers or body, which may carry tokens), the
// status and the time taken are written. Bytes outside printable ASCII are
// written as \xNN so a crafted path cannot forge log lines, and long paths
// are cut.
std::string FormatRequestLogLine(const std::string& method, const std::string& path, int status,
                                 long long milliseconds);

}  // namespace marbleth
