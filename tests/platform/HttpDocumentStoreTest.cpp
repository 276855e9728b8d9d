/*
 * Runs a document store against scripted HTTP and checks the statuses it reports, the requests it
 * sends and the addresses it builds. Tests of reads and writes set rules on the driver's
 * ScriptedHttp, call the store, then step the driver so that the callbacks run before results are
 * examined. The requests recorded by ScriptedHttp show the method, headers and body that went out.
 * The address test calls DocumentUrl directly and needs no step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/HttpDocumentStore.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

class HttpDocumentStoreTest : public ::testing::Test {
 protected:
  HttpDocumentStoreTest() : store(driver.platform().http, "http://svc.test/") {}

  // Old rules are cleared first, so a script that sets none leaves the request without an answer.
  // The callback writes to a local, so the driver has to step before this returns. The optional
  // tells "never called back" from a real result, and value_or keeps a missed callback a plain
  // test failure.
  DocumentResult ReadAfter(const std::function<void(ScriptedHttp&)>& script) {
    ScriptedHttp& http = driver.platform().http;
    http.ClearRules();
    script(http);
    std::optional<DocumentResult> result;
    store.Read("General", "generalData", [&](const DocumentResult& r) { result = r; });
    driver.Step();
    EXPECT_TRUE(result.has_value());
    return result.value_or(DocumentResult{});
  }

  // Must stay above the store: members are built in this order, and the store's constructor takes
  // the driver's http.
  TestDriver driver;
  HttpDocumentStore store;
};

TEST_F(HttpDocumentStoreTest, ReadMapsEveryAnswerToAStatus) {
  const std::string url = "http://svc.test/doc/General/generalData";
  struct Case {
    const char* name;
    std::function<void(ScriptedHttp&)> script;
    DocumentStatus expected;
  };
  const std::vector<Case> cases = {
      {"ok", [&](ScriptedHttp& h) { h.Answer(url, 200, R"({"a":1})"); }, DocumentStatus::Ok},
      {"missing", [&](ScriptedHttp& h) { h.Answer(url, 404, R"({"error":"no such"})"); },
       DocumentStatus::NotFound},
      {"server error", [&](ScriptedHttp& h) { h.Answer(url, 500, R"({"error":"db"})"); },
       DocumentStatus::Faulted},
      {"forbidden", [&](ScriptedHttp& h) { h.Answer(url, 403, ""); }, DocumentStatus::Faulted},
      {"not an object", [&](ScriptedHttp& h) { h.Answer(url, 200, "[1]"); },
       DocumentStatus::Faulted},
      {"not JSON", [&](ScriptedHttp& h) { h.Answer(url, 200, "<html>"); }, DocumentStatus::Faulted},
      {"time-out", [&](ScriptedHttp& h) { h.Fail(url, true); }, DocumentStatus::Faulted},
      {"no network", [&](ScriptedHttp&) {}, DocumentStatus::Faulted},
  };
  // Of the failures, 404 alone means NotFound. A 200 still faults when its body is not a JSON
  // object, as with "[1]".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentResult result = ReadAfter(c.script);
    EXPECT_EQ(result.status, c.expected);
    if (c.expected == DocumentStatus::Ok) {
      EXPECT_EQ(result.json, R"({"a":1})");
    }
  }
  // The last request recorded belongs to the "no network" case. No secret source was set in this
  // test, hence no secret header.
  const HttpCall& sent = driver.platform().http.requests().back();
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.timeoutSeconds, 10.0);
  EXPECT_EQ(sent.headers.count(HttpDocumentStore::kDeviceSecretHeader), 0u);
}

TEST_F(HttpDocumentStoreTest, WritesPutWholeOrPatchFieldsWithTheDeviceSecret) {
  ScriptedHttp& http = driver.platform().http;
  http.Answer("http://svc.test/doc/", 200, "{}");
  std::vector<bool> done;
  store.Write("Invites", "abc", R"({"a":1})", false, [&](bool ok) { done.push_back(ok); });
  // Set between two writes to show both sides: the first goes out without the header, the second
  // with it.
  store.SetDeviceSecretSource([] { return std::string("s3cret"); });
  store.Write("Invites", "abc", R"({"b":2})", true, [&](bool ok) { done.push_back(ok); });
  // Replaces the answer before the driver steps, yet the first two writes must still succeed: a
  // request keeps the answer that was in force when it was made.
  http.Answer("http://svc.test/doc/", 409, R"({"error":"conflict"})");
  store.Write("Invites", "abc", "{}", true, [&](bool ok) { done.push_back(ok); });
  driver.Step();

  EXPECT_EQ(done, (std::vector<bool>{true, true, false}));
  const auto& sent = http.requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].method, "PUT");
  EXPECT_EQ(sent[0].body, R"({"a":1})");
  EXPECT_EQ(sent[0].headers.count(HttpDocumentStore::kDeviceSecretHeader), 0u);
  EXPECT_EQ(sent[1].method, "PATCH");
  EXPECT_EQ(sent[1].url, "http://svc.test/doc/Invites/abc");
  EXPECT_EQ(sent[1].headers.at(HttpDocumentStore::kDeviceSecretHeader), "s3cret");
  EXPECT_EQ(sent[1].headers.at("Content-Type"), "application/json");
}

TEST_F(HttpDocumentStoreTest, CollectionAndIdCannotLeaveTheirPathSegment) {
  EXPECT_EQ(store.DocumentUrl("General", "data_en"), "http://svc.test/doc/General/data_en");
  // Slash, question mark, hash and space are percent-encoded while dots stay, so "../admin"
  // remains one segment, "..%2Fadmin".
  EXPECT_EQ(store.DocumentUrl("../admin", "a/b?c#d e"),
            "http://svc.test/doc/..%2Fadmin/a%2Fb%3Fc%23d%20e");
  HttpDocumentStore relative(driver.platform().http, "");
  EXPECT_EQ(relative.DocumentUrl("General", "x"), "/doc/General/x");
}

}  // namespace
}  // namespace marbleth
