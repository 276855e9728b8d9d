/*
 * Drives the /doc/<collection>/<id> routes over HTTP: PUT replaces a document, PATCH merges into
 * it and GET reads it. Writing needs the operator's bearer token, while "General" can be read
 * without one. The refusal tests mostly store a known document first, send bad requests, then read
 * it back to show that it did not change. Helpers in the fixture send the requests and reduce a
 * stored document to text that can be compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/documents/DocumentRoutes.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

using nlohmann::json;

// Must stay above kAdmin, which is built from it: globals in one source file are initialised in
// the order they are written.
const std::string kToken = "operator-token-1234";
const TestClient::Headers kAdmin{{"Authorization", "Bearer " + kToken},
                                 {"Content-Type", "application/json"}};
// A device secret in place of the operator's token; it must not be enough for a write.
const TestClient::Headers kPlayer{{"Content-Type", "application/json"},
                                  {"X-Marbleth-Device-Secret", "device-secret"}};

// The object is the first level and the arrays add depth - 1 more, so Nested(3) is {"a":[[]]}. The
// depth must be at least 1, since a smaller one would give a negative length.
std::string Nested(int depth) {
  return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// gtest builds a new fixture for every test, so each starts a server of its own. server_ is
// declared before client_, which is made from it.
class DocumentRoutesTest : public ::testing::Test {
 protected:
  // A larger server-wide cap, so the route's own cap is what refuses.
  TestServer server_{[](ServerSettings& s) {
    s.adminToken = kToken;
    s.maxBodyBytes = 4 * 1024 * 1024;
  }};
  TestClient client_ = server_.Client();

  TestResponse Send(const std::string& method, const std::string& target,
                    const TestClient::Headers& headers, const std::string& body = "") {
    auto res = client_.Request(method, target, headers, body);
    EXPECT_TRUE(res) << method << " " << target;
    // A request without a reply is recorded as a failure, and an empty response lets the caller go
    // on without reading through null.
    return res ? *res : TestResponse{};
  }
  // The stored document as a client reads it, or the status when absent.
  std::string Stored(const std::string& target) {
    // Read with the operator's token because inviteUsers is closed to clients.
    TestResponse res = Send("GET", target, kAdmin);
    // Parsing and dumping again drops spaces and sorts the keys, so a document sent as {"kept": 1}
    // compares as {"kept":1}.
    return res.status == 200 ? json::parse(res.body).dump() : std::to_string(res.status);
  }
};

// Checks the status, the content type and a part of the error text. An empty `part` matches any
// text, for cases where the wording does not matter.
void ExpectJsonError(const TestResponse& res, int status, const std::string& part,
                     const std::string& what) {
  EXPECT_EQ(res.status, status) << what << ": " << res.body;
  EXPECT_EQ(res.Header("Content-Type"), "application/json") << what;
  // The last argument turns exceptions off, so a body that is not JSON gives a discarded value and
  // fails the check below with its text shown.
  const json body = json::parse(res.body, nullptr, false);
  ASSERT_TRUE(body.is_object() && body.contains("error")) << what << ": " << res.body;
  EXPECT_NE(body["error"].get<std::string>().find(part), std::string::npos)
      << what << ": " << res.body;
}

TEST_F(DocumentRoutesTest, OperatorWritesWholeAndMergedDocumentsThatClientsRead) {
  EXPECT_EQ(Send("GET", "/doc/General/generalData", {}).status, 404);

  TestResponse put = Send("PUT", "/doc/General/generalData", kAdmin,
                          R"({"generalDBVersion": 3, "dbInfo": [{"code": "data_en", "version": 7}],
                              "ratio": 0.5, "title": "Ünïcode ✓"})");
  EXPECT_EQ(put.status, 200) << put.body;
  EXPECT_EQ(json::parse(put.body), json({{"ok", true}}));

  TestResponse patch =
      Send("PATCH", "/doc/General/generalData", kAdmin, R"({"hintCost": 40, "ratio": 0.75})");
  EXPECT_EQ(patch.status, 200) << patch.body;

  // A client reads "General" without any credential; numbers keep their kind.
  TestResponse read = Send("GET", "/doc/General/generalData", {});
  ASSERT_EQ(read.status, 200) << read.body;
  EXPECT_EQ(read.Header("Content-Type"), "application/json");
  EXPECT_EQ(read.Header("Cache-Control"), "no-store");
  const json document = json::parse(read.body);
  // PATCH added hintCost and replaced ratio; the fields it did not name are as PUT left them. Key
  // order does not count in this comparison.
  EXPECT_EQ(document, json::parse(R"({"generalDBVersion": 3, "hintCost": 40, "ratio": 0.75,
      "dbInfo": [{"code": "data_en", "version": 7}], "title": "Ünïcode ✓"})"));
  // Checked separately because 3 and 3.0 compare as equal.
  EXPECT_TRUE(document["generalDBVersion"].is_number_integer());

  // PUT replaces the whole document.
  EXPECT_EQ(Send("PUT", "/doc/General/generalData", kAdmin, R"({"only": true})").status, 200);
  EXPECT_EQ(Stored("/doc/General/generalData"), R"({"only":true})");
  // The client's percent-encoding of names reaches the same document.
  EXPECT_EQ(Send("GET", "/doc/%47eneral/general%44ata", {}).status, 200);
  EXPECT_EQ(Send("HEAD", "/doc/General/generalData", {}).status, 200);
}

TEST_F(DocumentRoutesTest, RefusedCallersGet403AndChangeNothing) {
  ASSERT_EQ(Send("PUT", "/doc/General/data_en", kAdmin, R"({"levels": []})").status, 200);
  ASSERT_EQ(Send("PUT", "/doc/inviteUsers/abc-123", kAdmin, R"({"invited": []})").status, 200);
  const std::string before = Stored("/doc/General/data_en");

  struct Case {
    std::string method;
    std::string target;
    TestClient::Headers headers;
    std::string errorPart;
  };
  const std::string body = R"({"levels": ["taken over"]})";
  // The token cases include a wrong one, the right one with an extra character and the right one
  // without "Bearer". The reads are refused both for a document that exists and for Other/x, which
  // was not stored, so the 403 does not tell whether a document is there.
  const std::vector<Case> cases{
      {"PUT", "/doc/General/data_en", kPlayer, "admin token"},
      {"PATCH", "/doc/General/data_en", kPlayer, "admin token"},
      {"PUT", "/doc/General/data_new", {}, "admin token"},
      {"PUT", "/doc/General/data_en", {{"Authorization", "Bearer wrong-token-1234"}}, "admin"},
      {"PUT", "/doc/General/data_en", {{"Authorization", "Bearer " + kToken + "x"}}, "admin"},
      {"PATCH", "/doc/General/data_en", {{"Authorization", kToken}}, "admin token"},
      {"PUT", "/doc/inviteUsers/abc-123", kPlayer, "admin token"},
      {"GET", "/doc/inviteUsers/abc-123", kPlayer, "cannot be read"},
      {"GET", "/doc/Other/x", {}, "cannot be read"},
  };
  for (const Case& c : cases) {
    ExpectJsonError(Send(c.method, c.target, c.headers, c.method == "GET" ? "" : body), 403,
                    c.errorPart, c.method + " " + c.target);
  }
  EXPECT_EQ(Stored("/doc/General/data_en"), before);
  // The refused PUT to a new name must not have created it.
  EXPECT_EQ(Stored("/doc/General/data_new"), "404");
  EXPECT_EQ(Stored("/doc/inviteUsers/abc-123"), R"({"invited":[]})");
}

TEST(DocumentRoutesNoToken, WithoutATokenSettingNoOneWrites) {
  // With no token configured, a header that carries none must not count as a match.
  TestServer server;  // no --admin-token
  auto res = server.Client().Request("PUT", "/doc/General/generalData",
                                     {{"Authorization", "Bearer "}}, R"({"a": 1})");
  ASSERT_TRUE(res);
  ExpectJsonError(*res, 403, "admin token", "empty token");
  EXPECT_EQ(server.Client().Get("/doc/General/generalData")->status, 404);
}

TEST_F(DocumentRoutesTest, MalformedAddressesAndBodiesGet400AndStoreNothing) {
  ASSERT_EQ(Send("PUT", "/doc/General/data_en", kAdmin, R"({"kept": 1})").status, 200);
  struct Case {
    std::string method;
    std::string target;
    std::string body;
    int status;
    std::string errorPart;
  };
  // One character past the limit of 64.
  const std::string name65(65, 'a');
  // The encoded cases show that names are checked after decoding: %2F must not act as a separator,
  // and %2E%2E is refused just like "..". The bytes ff fe are not valid UTF-8. In the last case
  // 100000 brackets are opened and not closed, yet the error has to be about nesting, so depth is
  // judged before the text is parsed to its end.
  const std::vector<Case> cases{
      // Addresses (a valid body, so only the address is at fault).
      {"PUT", "/doc/General", R"({"a":1})", 400, "/doc/<collection>/<id>"},
      {"PUT", "/doc/General/data_en/x", R"({"a":1})", 400, "/doc/<collection>/<id>"},
      {"PUT", "/doc/General%2Fdata_en/x", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc/General/data_en%2Fx", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc/General/", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc//data_en", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc/General/..", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc/General/%2E%2E", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc/General/data en", R"({"a":1})", 400, ""},
      {"PUT", "/doc/General/data%00en", R"({"a":1})", 400, "letters, digits"},
      {"PUT", "/doc/General/" + name65, R"({"a":1})", 400, "1 to 64"},
      {"GET", "/doc/General/x'%20OR%201=1", "", 400, "letters, digits"},
      // Bodies.
      {"PUT", "/doc/General/data_en", "", 400, "not JSON"},
      {"PUT", "/doc/General/data_en", "not json", 400, "not JSON"},
      {"PATCH", "/doc/General/data_en", R"({"a": 1,})", 400, "not JSON"},
      {"PUT", "/doc/General/data_en", R"([{"a": 1}])", 400, "JSON object"},
      {"PATCH", "/doc/General/data_en", R"("text")", 400, "JSON object"},
      {"PUT", "/doc/General/data_en", "42", 400, "JSON object"},
      {"PUT", "/doc/General/data_en", "{\"a\": \"\xff\xfe\"}", 400, "not JSON"},
      {"PUT", "/doc/General/data_en", R"({"a": 1} {"b": 2})", 400, "not JSON"},
      {"PUT", "/doc/General/data_en", Nested(33), 400, "nested more than 32"},
      {"PATCH", "/doc/General/data_en", std::string(100000, '['), 400, "nested"},
  };
  for (const Case& c : cases) {
    const TestResponse res = Send(c.method, c.target, kAdmin, c.body);
    // The address with a raw space may be refused before the route runs, so its 400 need not have
    // a JSON body. Any other status still goes to the full check and fails there.
    if (res.status == 400 && c.errorPart.empty()) continue;  // the HTTP layer refused it
    ExpectJsonError(res, c.status, c.errorPart,
                    c.method + " " + c.target + " " + c.body.substr(0, 40));
  }
  EXPECT_EQ(Stored("/doc/General/data_en"), R"({"kept":1})");
  EXPECT_EQ(Stored("/doc/General/General"), "404");

  // Thirty-two levels are still a document.
  EXPECT_EQ(Send("PUT", "/doc/General/deep", kAdmin, Nested(32)).status, 200);
}

TEST_F(DocumentRoutesTest, OversizedWritesGet413AndStoreNothing) {
  ASSERT_EQ(Send("PUT", "/doc/General/data_en", kAdmin, R"({"kept": 1})").status, 200);
  // The padding alone is as long as the cap, and the JSON around it adds 9 bytes. The smaller body
  // further down drops 16 of them and ends 7 bytes below the cap.
  const std::string padding(DocumentRoutes::kMaxBodyBytes, 'x');
  const std::string oversized = R"({"a": ")" + padding + R"("})";
  for (const std::string method : {"PUT", "PATCH"}) {
    // Each oversized request has a client of its own, so a connection closed after the refusal
    // cannot disturb the requests that follow.
    TestClient fresh = server_.Client();
    auto res = fresh.Request(method, "/doc/General/data_en", kAdmin, oversized);
    ASSERT_TRUE(res) << method;
    ExpectJsonError(*res, 413, "", method);
  }
  // Just under the cap is taken.
  const std::string fits = R"({"a": ")" + padding.substr(0, padding.size() - 16) + R"("})";
  EXPECT_EQ(Send("PUT", "/doc/General/big", kAdmin, fits).status, 200);
  EXPECT_EQ(Stored("/doc/General/data_en"), R"({"kept":1})");
}

TEST_F(DocumentRoutesTest, OtherMethodsAre405) {
  for (const std::string method : {"POST", "DELETE"}) {
    // The operator's token is sent, so the refusal is about the method and not about permission.
    // The Allow header has to name the methods that work, PATCH among them.
    const TestResponse res = Send(method, "/doc/General/data_en", kAdmin, "{}");
    EXPECT_EQ(res.status, 405) << method;
    EXPECT_NE(res.Header("Allow").find("PATCH"), std::string::npos) << res.Header("Allow");
  }
}

}  // namespace
}  // namespace marbleth
