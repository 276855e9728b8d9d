/*
 * Checks that request log lines stay on one line and of limited length whatever the path or
 * failure text contains, by comparing whole formatted lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/RequestLog.h"

namespace marbleth {
namespace {

TEST(RequestLog, CraftedPathsCannotForgeOrFloodLines) {
  struct Case {
    std::string path;
    std::string logged;
  };
  // The last path has 301 characters: the first 200, the slash and 199 letters, are kept and "..."
  // is added. Bytes outside ASCII are escaped one by one.
  const std::vector<Case> cases{
      {"/get_time", "/get_time"},
      {"/a b\r\nGET /x 200 0ms", "/a\\x20b\\x0d\\x0aGET\\x20/x\\x20200\\x200ms"},
      {"/back\\slash", "/back\\x5cslash"},
      {"/\xC3\xA9", "/\\xc3\\xa9"},
      {"/" + std::string(300, 'a'), "/" + std::string(199, 'a') + "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRequestLogLine("GET", c.path, 404, 7), "GET " + c.logged + " 404 7ms")
        << c.path;
  }
}

TEST(RequestLog, HandlerFailureTextIsEscapedLikeThePath) {
  std::string line =
      FormatHandlerFailureLogLine("POST", "/x\n", "parse error at 'a\nGET / 200 0ms'");
  EXPECT_EQ(line, "handler failed: POST /x\\x0a 500 0ms: parse error at 'a\\x0aGET / 200 0ms'");
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace marbleth
