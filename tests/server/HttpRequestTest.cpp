/*
 * Tests how requests and responses decode and look up their parts, on objects filled in by hand
 * and without a connection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace marbleth {
namespace {

TEST(HttpRequest, PercentDecodingKeepsWhatIsNotAnEscape) {
  struct Case {
    std::string text;
    bool plusIsSpace;
    std::string decoded;
  };
  // An escape needs two hex digits of either case; an incomplete or invalid one stays as written.
  // %00 becomes a real NUL, so the expected text gives its length of 2.
  const std::vector<Case> cases{
      {"/a%20b", false, "/a b"},
      {"/a+b", false, "/a+b"},
      {"a+b", true, "a b"},
      {"%2F%2f", false, "//"},
      {"%", false, "%"},
      {"%4", false, "%4"},
      {"%zz", false, "%zz"},
      {"50%", false, "50%"},
      {"%00x", false, std::string("\0x", 2)},
      {"%C3%A9", false, "\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.text, c.plusIsSpace), c.decoded) << c.text;
}

TEST(HttpRequest, QueryValuesAndHeadersByName) {
  HttpRequest req;
  // Splitting at & has to come before decoding: a%26b is one name, a&b, and not two parameters. Of
  // two equal names the first wins.
  req.query = "name=J%C3%B6rg+M&empty=&flag&name=second&a%26b=c";
  req.headers = {{"Content-Type", "text/plain"}, {"X-Twice", "1"}, {"x-twice", "2"}};
  EXPECT_EQ(req.Query("name"), "J\xC3\xB6rg M");
  EXPECT_EQ(req.Query("empty"), "");
  EXPECT_EQ(req.Query("flag"), "");
  EXPECT_EQ(req.Query("a&b"), "c");
  EXPECT_FALSE(req.Query("missing"));
  EXPECT_FALSE(HttpRequest{}.Query(""));
  EXPECT_EQ(req.Header("content-type"), "text/plain");
  EXPECT_EQ(req.Header("X-TWICE"), "1");
  EXPECT_TRUE(req.HasHeader("x-twice"));
  EXPECT_FALSE(req.HasHeader("X-None"));
  // A missing header reads as empty text, so HasHeader is what tells it from an empty one.
  EXPECT_EQ(req.Header("X-None"), "");
}

TEST(HttpResponse, SetHeaderReplacesEveryCopyOfTheName) {
  HttpResponse res;
  // The two spellings are one name, so three entries become two.
  res.headers = {{"Cache-Control", "a"}, {"X-Other", "o"}, {"cache-control", "b"}};
  res.SetHeader("Cache-Control", "no-store");
  EXPECT_EQ(res.headers.size(), 2u);
  EXPECT_EQ(res.Header("CACHE-CONTROL"), "no-store");
  res.SetContent("{}", "application/json");
  EXPECT_EQ(res.body, "{}");
  EXPECT_EQ(res.Header("Content-Type"), "application/json");
}

}  // namespace
}  // namespace marbleth
