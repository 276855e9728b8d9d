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

// The line written when a handler throws: "handler failed: GET /x 500 0ms:
// " and the failure text, escaped and cut the same way (spaces kept), since
// such text may quote request data.
std::string FormatHandlerFailureLogLine(const std::string& method, const std::string& path,
                                        const std::string& what);

}  // namespace marbleth
