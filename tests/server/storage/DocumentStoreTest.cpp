/*
 * Checks a store of JSON objects addressed by a collection and an id, on each backend. Put
 * replaces a document, Merge replaces top-level members, Create writes only if there is none, and
 * Update hands the current document to a change function and stores what it returns. AppendInvitee
 * supplies such a change for the tests of repeated and racing updates. Refused input and failing
 * changes must leave what was stored as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/DocumentStore.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

using Json = DocumentStore::Json;

class DocumentStoreTest : public StoreTest {
 protected:
  DocumentStore& Docs() { return Stores().Documents(); }
};

// The invitation rule: an invitee appends its own id to the inviter's list
// once, however often it asks.
DocumentStore::Change AppendInvitee(const std::string& invitee) {
  // Gets nullopt when there is no document and returns nullopt to leave things as they are. It
  // captures the id by value because it outlives this call, and it decides from `current` alone,
  // so it can be run again on a newer document.
  return [invitee](const std::optional<Json>& current) -> std::optional<Json> {
    Json document = current.value_or(Json::object());
    // A missing member is created as null here; the next step turns that, or any other value that
    // is not an array, into an empty list.
    Json& invitees = document["invitees"];
    if (!invitees.is_array()) invitees = Json::array();
    for (const auto& entry : invitees) {
      if (entry.value("udid", "") == invitee) return std::nullopt;
    }
    invitees.push_back(Json{{"udid", invitee}, {"is_rewarded", false}});
    return document;
  };
}

TEST_P(DocumentStoreTest, EveryKindOfValueComesBackAsStored) {
  const Json document = Json::parse(R"({
    "generalDBVersion": 12,
    "big": 9007199254740993,
    "negative": -4,
    "ratio": 0.58,
    "championQuizIsOn": true,
    "off": false,
    "nothing": null,
    "share_link": "https://example.invalid/?a=1&b=\u05e9",
    "dbInfo": [{"code": "data_en", "version": 3}, {"code": "data_he", "version": 1}],
    "nested": {"a": {"b": []}, "empty": {}},
    "": "an empty member name"
  })");
  Docs().Put("General", "generalData", document);
  EXPECT_EQ(Docs().Get("General", "generalData"), document);
  // This number is 2^53 + 1, which a double rounds to 9007199254740992. The JSON library compares
  // an integer with a floating value as doubles, so the whole-document check alone would miss that
  // rounding.
  EXPECT_EQ(Docs().Get("General", "generalData")->at("big").get<std::int64_t>(), 9007199254740993);
  EXPECT_FALSE(Docs().Get("General", "missing").has_value());
  EXPECT_FALSE(Docs().Get("Other", "generalData").has_value());
}

TEST_P(DocumentStoreTest, AnEmptyDocumentStillExists) {
  Docs().Put("c", "empty", Json::object());
  ASSERT_TRUE(Docs().Get("c", "empty").has_value());
  EXPECT_EQ(*Docs().Get("c", "empty"), Json::object());
  // Create goes by existence, not by content, so an empty object blocks it.
  EXPECT_FALSE(Docs().Create("c", "empty", Json{{"a", 1}}));
}

TEST_P(DocumentStoreTest, PutReplacesTheWholeDocument) {
  Docs().Put("inviteUsers", "u1", Json{{"invitees", Json::array()}, {"x", 1}});
  Docs().Put("inviteUsers", "u1", Json{{"referred_by", "u0"}});
  EXPECT_EQ(Docs().Get("inviteUsers", "u1"), (Json{{"referred_by", "u0"}}));
}

TEST_P(DocumentStoreTest, MergeSetsTopLevelMembersAndKeepsTheRest) {
  Docs().Merge("inviteUsers", "u1", Json{{"invitees", Json::array({Json{{"udid", "a"}}})}});
  EXPECT_EQ(Docs().Get("inviteUsers", "u1"),
            (Json{{"invitees", Json::array({Json{{"udid", "a"}}})}}))
      << "a merge creates a missing document";
  Docs().Merge("inviteUsers", "u1", Json{{"referred_by", "u9"}, {"nested", Json{{"k", 1}}}});
  // `nested` held {"k": 1} and becomes {"j": 2}: k goes, while invitees and referred_by stay.
  Docs().Merge("inviteUsers", "u1", Json{{"nested", Json{{"j", 2}}}});
  EXPECT_EQ(Docs().Get("inviteUsers", "u1"), (Json{{"invitees", Json::array({Json{{"udid", "a"}}})},
                                                   {"referred_by", "u9"},
                                                   {"nested", Json{{"j", 2}}}}))
      << "members are replaced whole, nested maps are not merged";
}

TEST_P(DocumentStoreTest, CreateWritesOnlyWhenAbsent) {
  EXPECT_TRUE(Docs().Create("inviteUsers", "new", Json{{"referred_by", "first"}}));
  EXPECT_FALSE(Docs().Create("inviteUsers", "new", Json{{"referred_by", "second"}}));
  EXPECT_EQ(Docs().Get("inviteUsers", "new")->at("referred_by"), "first");
}

TEST_P(DocumentStoreTest, RemoveSaysWhetherThereWasADocument) {
  Docs().Put("c", "d", Json{{"a", 1}});
  EXPECT_TRUE(Docs().Remove("c", "d"));
  EXPECT_FALSE(Docs().Remove("c", "d"));
  EXPECT_FALSE(Docs().Get("c", "d").has_value());
  // A removed document leaves nothing behind that would block a new one under the same id.
  EXPECT_TRUE(Docs().Create("c", "d", Json::object()));
}

// Joined with a colon, both "a:b" + "c" and "a" + "b:c" would give "a:b:c", and the second Put
// would overwrite the first. Names holding SQL or four-byte UTF-8 must also stay plain data.
TEST_P(DocumentStoreTest, CollectionAndIdNeverRunTogether) {
  Docs().Put("a:b", "c", Json{{"which", 1}});
  Docs().Put("a", "b:c", Json{{"which", 2}});
  Docs().Put("x'); DROP TABLE documents; --", "\xF0\x9F\x98\x80", Json{{"which", 3}});
  EXPECT_EQ(Docs().Get("a:b", "c")->at("which"), 1);
  EXPECT_EQ(Docs().Get("a", "b:c")->at("which"), 2);
  EXPECT_EQ(Docs().Get("x'); DROP TABLE documents; --", "\xF0\x9F\x98\x80")->at("which"), 3);
}

TEST_P(DocumentStoreTest, UpdateAppliesAChangeOnceAndCanLeaveTheDocumentAlone) {
  EXPECT_EQ(Docs().Update("inviteUsers", "inviter", AppendInvitee("a")),
            (Json{{"invitees", Json::array({Json{{"udid", "a"}, {"is_rewarded", false}}})}}));
  Docs().Update("inviteUsers", "inviter", AppendInvitee("b"));
  // Update returns the document as it stands, also when the change declined, hence two invitees
  // here and not an empty result.
  auto again = Docs().Update("inviteUsers", "inviter", AppendInvitee("a"));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->at("invitees").size(), 2u) << "the second append of a is a no-op";

  auto untouched = Docs().Update("inviteUsers", "absent",
                                 [](const std::optional<Json>&) { return std::nullopt; });
  EXPECT_FALSE(untouched.has_value());
  EXPECT_FALSE(Docs().Get("inviteUsers", "absent").has_value());
}

TEST_P(DocumentStoreTest, AFailingChangeWritesNothing) {
  Docs().Put("c", "d", Json{{"a", 1}});
  EXPECT_THROW(Docs().Update("c", "d",
                             [](const std::optional<Json>&) -> std::optional<Json> {
                               throw std::runtime_error("rule failed");
                             }),
               std::runtime_error);
  // The change returns normally, but an array is not a document, so the store must reject the
  // result itself before writing.
  EXPECT_THROW(Docs().Update("c", "d", [](const std::optional<Json>&) { return Json::array({1}); }),
               std::invalid_argument);
  EXPECT_EQ(Docs().Get("c", "d"), (Json{{"a", 1}}));
  // The store still works after the failures.
  Docs().Merge("c", "d", Json{{"b", 2}});
  EXPECT_EQ(Docs().Get("c", "d"), (Json{{"a", 1}, {"b", 2}}));
}

// Each of the 8 threads appends 10 ids of its own, so 80 must remain. If two updates read the same
// list and both wrote, one append would vanish.
TEST_P(DocumentStoreTest, RacingUpdatesLoseNoAppend) {
  constexpr int kThreads = 8;
  constexpr int kEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kEach; ++i) {
        Docs().Update("inviteUsers", "popular",
                      AppendInvitee("t" + std::to_string(t) + "-" + std::to_string(i)));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Docs().Get("inviteUsers", "popular")->at("invitees").size(),
            static_cast<std::size_t>(kThreads * kEach));
}

TEST_P(DocumentStoreTest, OnlyMapsOfUtf8TextsAreDocuments) {
  for (const Json& notAMap : {Json::array({1}), Json(3), Json("text"), Json(nullptr)}) {
    EXPECT_THROW(Docs().Put("c", "d", notAMap), std::invalid_argument) << notAMap;
    EXPECT_THROW(Docs().Merge("c", "d", notAMap), std::invalid_argument) << notAMap;
    EXPECT_THROW(Docs().Create("c", "d", notAMap), std::invalid_argument) << notAMap;
  }
  EXPECT_FALSE(Docs().Get("c", "d").has_value());

  // The bytes ff and fe never occur in UTF-8, so this is a map, but one that cannot be written as
  // valid JSON text.
  const Json notUtf8{{"name", "\xff\xfe"}};
  EXPECT_THROW(Docs().Put("c", "d", notUtf8), std::invalid_argument);
  EXPECT_THROW(Docs().Merge("c", "d", notUtf8), std::invalid_argument);
  EXPECT_FALSE(Docs().Get("c", "d").has_value());
}

MB_INSTANTIATE_FOR_EACH_BACKEND(DocumentStoreTest);

}  // namespace
}  // namespace marbleth
