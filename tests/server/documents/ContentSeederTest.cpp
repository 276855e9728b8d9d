/*
 * Checks how the built-in content file fills a document store at server start. Seeding creates the
 * documents that are absent and keeps those already there, and its report counts both. A missing
 * file is an ordinary outcome, while a malformed one throws and stores nothing. The last test
 * covers the choice of the file's path from the settings.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/ServerSettings.h"
#include "server/documents/ContentSeeder.h"
#include "tests/server/documents/ContentFixture.h"

namespace marbleth {
namespace {

using nlohmann::json;

TEST(ContentSeeder, FirstStartLoadsEveryBuiltInDocument) {
  ContentFixture store;
  const ContentSeeder::Report report =
      ContentSeeder::Seed(store.Documents(), ContentFixture::ResourcePath());
  EXPECT_TRUE(report.found);
  EXPECT_EQ(report.created, 10);  // generalData and nine databases
  EXPECT_EQ(report.kept, 0);
  // Goes through the resource itself, so a document added to db.json is compared without a change
  // here, though the count of 10 above has to follow.
  for (const auto& [name, document] : ContentFixture::Resource().items()) {
    EXPECT_EQ(store.Documents().Get("General", name), document) << name;
  }
}

TEST(ContentSeeder, LaterStartsNeverOverwritePublishedDocuments) {
  ContentFixture store;
  ContentSeeder::Seed(store.Documents(), ContentFixture::ResourcePath());
  const json published = ContentFixture::DataEnWithExtraQuestion();
  store.Documents().Put("General", "data_en", published);
  // Three kinds of change are made: data_en is replaced, generalData is changed in one field and
  // data_fr is removed. Seeding again may repair just the last, which gives 1 created and 9 kept.
  store.Documents().Merge("General", "generalData", {{"generalDBVersion", 5}});
  store.Documents().Remove("General", "data_fr");

  const ContentSeeder::Report again =
      ContentSeeder::Seed(store.Documents(), ContentFixture::ResourcePath());
  EXPECT_EQ(again.created, 1);  // only the missing data_fr comes back
  EXPECT_EQ(again.kept, 9);
  EXPECT_EQ(store.Documents().Get("General", "data_en"), published);
  EXPECT_EQ((*store.Documents().Get("General", "generalData"))["generalDBVersion"], 5);
  EXPECT_EQ(store.Documents().Get("General", "data_fr"), ContentFixture::Resource()["data_fr"]);
}

TEST(ContentSeeder, AMissingFileSeedsNothing) {
  ContentFixture store;
  const ContentSeeder::Report report =
      ContentSeeder::Seed(store.Documents(), (store.Dir().Path() / "absent.json").string());
  // No exception is expected here; the caller learns from `found` that there was no file.
  EXPECT_FALSE(report.found);
  EXPECT_EQ(report.created, 0);
  EXPECT_FALSE(store.Documents().Get("General", "generalData"));
}

TEST(ContentSeeder, AMalformedFileThrowsBeforeStoringAnything) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Two cases hold a good generalData beside a bad neighbour. The file is refused as a whole, so
  // the good document must not be stored either.
  const std::vector<Case> cases{
      {"not JSON", "{\"General\": {"},
      {"no General", R"({"Other": {"generalData": {}}})"},
      {"General not a map", R"({"General": []})"},
      {"a document that is not a map", R"({"General": {"generalData": {"a": 1}, "data_en": 3}})"},
      {"a bad document name", R"({"General": {"generalData": {"a": 1}, "../x": {}}})"},
      {"a top level that is not a map", "[1]"},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps one case from hiding or causing a failure in the next.
    ContentFixture store;
    const std::string path = store.Dir().Write("db.json", c.text).string();
    EXPECT_THROW(ContentSeeder::Seed(store.Documents(), path), std::runtime_error) << c.what;
    EXPECT_FALSE(store.Documents().Get("General", "generalData")) << c.what;
  }
}

TEST(ContentSeeder, ContentPathPrefersTheSettingThenTheWebFolder) {
  // The settings build up step by step: the default path, then a path below webDir, then
  // contentPath, which wins although webDir is still set.
  ServerSettings settings;
  EXPECT_EQ(ContentSeeder::ContentPath(settings), "assets/resources/db.json");
  settings.webDir = "/srv/site";
  EXPECT_EQ(ContentSeeder::ContentPath(settings), "/srv/site/resources/db.json");
  settings.contentPath = "/etc/marbleth/db.json";
  EXPECT_EQ(ContentSeeder::ContentPath(settings), "/etc/marbleth/db.json");
}

}  // namespace
}  // namespace marbleth
