/*
 * Checks that publishing a content database stores it and raises two numbers in generalData: the
 * version of that database in dbInfo and generalDBVersion. The backend tests seed the built-in
 * content first, take a snapshot of the settings, publish, and compare against the snapshot. They
 * cover repeated, simultaneous and refused publishes. The last two tests need no backend choice:
 * one publishes into an unseeded store, the other calls the version step directly on small
 * documents.
 */
#include <gtest/gtest.h>

#include <thread>

#include "server/documents/ContentPublisher.h"
#include "server/documents/ContentSeeder.h"
#include "tests/server/documents/ContentFixture.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

using nlohmann::json;

// Once per backend: the version bump is one atomic step in each.
class ContentPublisherTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (IsSkipped()) return;
    // Seeding has to come before any publish, because Publish refuses to work without the
    // generalData document.
    ContentSeeder::Seed(Stores().Documents(), ContentFixture::ResourcePath());
    publisher_ =
        std::make_unique<ContentPublisher>(Stores().Documents(), ContentFixture::ContentSprites());
  }

  DocumentStore& Documents() { return Stores().Documents(); }
  // Returns a copy, so a snapshot taken before a publish does not change with the store. It needs
  // generalData to be stored, which SetUp sees to.
  json General() { return *Documents().Get("General", "generalData"); }
  // Gives -1 for a database that dbInfo does not list, so an entry lost during a publish shows up
  // as a changed version.
  static long long VersionOf(const json& general, const std::string& database) {
    for (const json& entry : general["dbInfo"]) {
      if (entry["code"] == database) return entry["version"].get<long long>();
    }
    return -1;
  }

  std::unique_ptr<ContentPublisher> publisher_;
};

MB_INSTANTIATE_FOR_EACH_BACKEND(ContentPublisherTest);

TEST_P(ContentPublisherTest, PublishingStoresTheDatabaseAndAnnouncesItsNewVersion) {
  const json before = General();
  const json document = ContentFixture::DataEnWithExtraQuestion();

  ContentPublisher::Result first = publisher_->Publish("data_en", document);
  ASSERT_TRUE(first.published) << (first.faults.empty() ? "" : first.faults[0]);
  EXPECT_EQ(first.databaseVersion, VersionOf(before, "data_en") + 1);
  // Read as double because generalDBVersion may be a fraction; the last test raises 1.5 to 2.5.
  EXPECT_EQ(first.generalVersion, before["generalDBVersion"].get<double>() + 1);
  EXPECT_EQ(Documents().Get("General", "data_en"), document);

  // Each publish moves both versions on; the other databases keep theirs,
  // and no other setting changes.
  ContentPublisher::Result second = publisher_->Publish("data_en", document);
  ASSERT_TRUE(second.published);
  const json after = General();
  // The second publish sent the same document again and still counts, hence 2 and not 1.
  EXPECT_EQ(VersionOf(after, "data_en"), VersionOf(before, "data_en") + 2);
  EXPECT_EQ(after["generalDBVersion"], before["generalDBVersion"].get<long long>() + 2);
  // The JSON library treats 4 and 4.0 as equal, so the comparison above would not notice a whole
  // number that became a floating-point one.
  EXPECT_TRUE(after["generalDBVersion"].is_number_integer());
  for (const char* other : {"data_fr", "data_de", "data_he", "data_ar"}) {
    EXPECT_EQ(VersionOf(after, other), VersionOf(before, other)) << other;
  }
  // Putting the old values back into the two fields that may change lets one comparison cover all
  // the other settings.
  json unchanged = after;
  unchanged["dbInfo"] = before["dbInfo"];
  unchanged["generalDBVersion"] = before["generalDBVersion"];
  EXPECT_EQ(unchanged, before);
}

TEST_P(ContentPublisherTest, PublishesAtTheSameTimeEachRaiseTheVersionsOnce) {
  const json before = General();
  // data_en appears twice, so two threads compete for one dbInfo entry, and all four compete for
  // generalDBVersion. A lost update would leave the total below the expected rise of 4.
  const std::vector<std::string> databases{"data_en", "data_fr", "data_de", "data_en"};
  std::vector<std::thread> threads;
  // Plain ints, because vector<bool> packs its elements into shared bytes and threads writing to
  // neighbouring ones would race.
  std::vector<int> published(databases.size(), 0);
  for (std::size_t i = 0; i < databases.size(); ++i) {
    // The index is captured by value, since the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, i] {
      // Every thread has a publisher of its own, so nothing held inside one publisher object can
      // put the updates in order; that has to come from the store.
      ContentPublisher publisher(Documents(), ContentFixture::ContentSprites());
      published[i] =
          publisher.Publish(databases[i], ContentFixture::Resource()[databases[i]]).published;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(published, std::vector<int>(databases.size(), 1));
  const json after = General();
  EXPECT_EQ(after["generalDBVersion"], before["generalDBVersion"].get<long long>() + 4);
  EXPECT_EQ(VersionOf(after, "data_en"), VersionOf(before, "data_en") + 2);
  EXPECT_EQ(VersionOf(after, "data_fr"), VersionOf(before, "data_fr") + 1);
  EXPECT_EQ(VersionOf(after, "data_de"), VersionOf(before, "data_de") + 1);
  EXPECT_EQ(VersionOf(after, "data_it"), VersionOf(before, "data_it"));
}

TEST_P(ContentPublisherTest, BadContentIsRefusedWithEveryFaultAndStoresNothing) {
  const json general = General();
  const json dataEn = *Documents().Get("General", "data_en");

  json lowerCase = ContentFixture::DataEnWithExtraQuestion("owl");
  json noLevels = ContentFixture::DataEnWithExtraQuestion();
  noLevels.erase("levels");
  json strayQuestion = ContentFixture::DataEnWithExtraQuestion();
  strayQuestion["questions_list"].back()["levelNum"] = 999;
  json unknownEmoji = ContentFixture::DataEnWithExtraQuestion();
  unknownEmoji["questions_list"].back()["questionTxt"] = "x,y";
  struct Case {
    std::string database;
    json document;
    std::string faultPart;
  };
  // The added question sits at index 200, right after the 200 built-in ones. Changing the number
  // of questions in data_en of db.json means changing these paths too.
  const std::vector<Case> cases{
      {"data_en", lowerCase, "questions_list[200].answerTxt"},
      {"data_en", noLevels, "levels"},
      {"data_en", strayQuestion, "questions_list[200]"},
      {"data_en", unknownEmoji, "questions_list[200].questionTxt"},
      {"data_xx", dataEn, "not a content database"},
      {"generalData", general, "not a content database"},
      {"data_en", json::array(), "map"},
  };
  for (const Case& c : cases) {
    const ContentPublisher::Result result = publisher_->Publish(c.database, c.document);
    EXPECT_FALSE(result.published) << c.faultPart;
    std::string all;
    // The faults are joined before the search because one document can have several and their
    // order is not part of the test.
    for (const std::string& fault : result.faults) all += fault + "\n";
    EXPECT_NE(all.find(c.faultPart), std::string::npos) << all;
  }
  // Both the settings and the database must equal their snapshots: a refused publish may not raise
  // a version either.
  EXPECT_EQ(General(), general);
  EXPECT_EQ(Documents().Get("General", "data_en"), dataEn);
  EXPECT_FALSE(Documents().Get("General", "data_xx"));
}

TEST(ContentPublisherEmptyStore, WithoutGeneralSettingsNothingIsPublished) {
  // The store is left unseeded. The document itself is valid, so the one expected fault is the
  // missing generalData, and the database must not be stored without a version to announce it.
  ContentFixture store;
  ContentPublisher publisher(store.Documents(), ContentFixture::ContentSprites());
  const ContentPublisher::Result result =
      publisher.Publish("data_en", ContentFixture::DataEnWithExtraQuestion());
  EXPECT_FALSE(result.published);
  ASSERT_EQ(result.faults.size(), 1u);
  EXPECT_NE(result.faults[0].find("generalData"), std::string::npos);
  EXPECT_FALSE(store.Documents().Get("General", "data_en"));
}

TEST(ContentPublisherBump, RaisesOneDatabaseAndTheGeneralVersion) {
  const json general = json::parse(R"({"generalDBVersion": 4, "hintCost": 10,
      "dbInfo": [{"code": "data_en", "version": 2}, {"code": "data_fr", "version": 9}]})");
  // Works on the given document and returns the changed copy, with no store involved. data_fr goes
  // from 9 to 10 and the general version from 4 to 5, while data_en and hintCost stay.
  const auto bumped = ContentPublisher::BumpVersions(general, "data_fr");
  ASSERT_TRUE(bumped);
  EXPECT_EQ(*bumped, json::parse(R"({"generalDBVersion": 5, "hintCost": 10,
      "dbInfo": [{"code": "data_en", "version": 2}, {"code": "data_fr", "version": 10}]})"));

  const auto fractional = ContentPublisher::BumpVersions(json::parse(R"({"generalDBVersion": 1.5,
          "dbInfo": [{"code": "data_en", "version": 2}]})"),
                                                         "data_en");
  ASSERT_TRUE(fractional);
  EXPECT_EQ((*fractional)["generalDBVersion"], 2.5);

  // In order: a database that is not listed, an entry without a version, a general version given
  // as text, no general version, and a dbInfo that is a map. Each gives an empty result, not a
  // guessed starting value.
  for (const char* text :
       {R"({"generalDBVersion": 1, "dbInfo": []})",
        R"({"generalDBVersion": 1, "dbInfo": [{"code": "data_en"}]})",
        R"({"generalDBVersion": "1", "dbInfo": [{"code": "data_en", "version": 1}]})",
        R"({"dbInfo": [{"code": "data_en", "version": 1}]})",
        R"({"generalDBVersion": 1, "dbInfo": {"code": "data_en"}})"}) {
    EXPECT_FALSE(ContentPublisher::BumpVersions(json::parse(text), "data_en")) << text;
  }
}

}  // namespace
}  // namespace marbleth
