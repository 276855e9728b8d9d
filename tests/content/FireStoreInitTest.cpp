/*
 * Checks the cloud read at start-up: the general settings come first, then the database document
 * if the saved one is behind the listed version, and the run ends in a single listener call. Run
 * drives this through on simulated time and returns the name of that call. The tests prepare the
 * driver's document store or swap in one of their own through the platform services, which must be
 * put back afterwards. Two helpers the start-up relies on, the app version check and the lookup of
 * the current database, are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FireStoreInit.h"
#include "presentation/Utilities.h"
#include "tests/content/ContentFixture.h"

namespace marbleth {
namespace {

namespace fx = content_fixture;

class FireStoreInitTest : public ContentTest {
 protected:
  // Runs one read through to its end and names the listener call it made.
  std::string Run() {
    // The listener's lambdas refer to this local, so the read has to be over before Run returns;
    // the long advance below sees to that.
    std::vector<std::string> calls;
    FireStoreInit::Listener listener;
    listener.finishLoadingCloudData = [&] { calls.push_back("finished"); };
    listener.cloudReadFaulted = [&] { calls.push_back("general faulted"); };
    listener.cloudReadCanceled = [&] { calls.push_back("general cancelled"); };
    listener.cloudDataFailed = [&] { calls.push_back("data failed"); };
    FireStoreInit::Instance().SetListener(listener);
    FireStoreInit::Instance().Initialize();
    // Time for two reads in a row, the settings and then the database, to use up their full
    // timeout, plus one second to spare.
    driver.Advance(FireStoreInit::kReadTimeoutSeconds * 2 + 1);
    EXPECT_LE(calls.size(), 1u);
    // An empty name means that no listener call came, which no expected value matches.
    return calls.empty() ? "" : calls[0];
  }
};

// Parts compare as numbers, so 1.10 beats 1.9, and a longer version beats its own beginning, so
// 1.0.0 is newer than 1.0. The app's version is stored whenever the two differ, also when it is
// older: 2.0 replaces 10.0. Equal versions keep the saved spelling, as with 1.02 and 1.2. An app
// version that cannot be read, such as "1..0", is not newer and leaves the saved one alone, while
// an unreadable saved version gives way.
TEST_F(FireStoreInitTest, VersionCheckComparesDottedNumbersAndStoresTheAppVersion) {
  struct Case {
    const char* app;
    const char* saved;
    bool newer;
    const char* stored;
  };
  const std::vector<Case> cases = {
      {"1.0.0", "1.0.0", false, "1.0.0"}, {"1.0.1", "1.0.0", true, "1.0.1"},
      {"1.10", "1.9", true, "1.10"},      {"1.02", "1.2", false, "1.2"},
      {"1.0.0", "1.0", true, "1.0.0"},    {"1.0", "1.0.0", false, "1.0"},
      {"2.0", "10.0", false, "2.0"},      {"1.2.3.4", "1.2.3", true, "1.2.3.4"},
      {"1.0", "garbage", true, "1.0"},    {"1..0", "1.0", false, "1.0"},
      {"", "1.0", false, "1.0"},          {"1.-1", "1.0", false, "1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " vs " + c.saved);
    platform().device.appVersion = c.app;
    GameData::Instance().gameVersion = c.saved;
    EXPECT_EQ(Utilities::IsNeedsToUpdateVersion(), c.newer);
    EXPECT_EQ(GameData::Instance().gameVersion, c.stored);
  }
}

TEST_F(FireStoreInitTest, CurrentDataBaseIsTheFirstEntryOfTheCurrentValue) {
  GameData& data = GameData::Instance();
  EXPECT_EQ(Utilities::GetCurrentDataBase(), nullptr);
  data.levelsDataBase.resize(3);
  data.levelsDataBase[0].dataBase = 1;
  data.levelsDataBase[1].dataBase = 8;
  data.levelsDataBase[2].dataBase = 8;
  data.currentDataBase = 8;
  // Two entries carry the value 8, and the first of them is returned.
  EXPECT_EQ(Utilities::GetCurrentDataBase(), &data.levelsDataBase[1]);
  // 2 would be a valid index, but no entry carries that value: the lookup goes by the dataBase
  // field and not by position.
  data.currentDataBase = 2;
  EXPECT_EQ(Utilities::GetCurrentDataBase(), nullptr);
}

TEST_F(FireStoreInitTest, FirstReadFillsTheDatabaseAndTakesTheSettings) {
  PutCloud(fx::General(3, 5), fx::Database());
  EXPECT_EQ(Run(), "finished");
  const GameData& data = GameData::Instance();
  ASSERT_EQ(data.levelsDataBase.size(), 1u);
  // The entry takes the version listed for data_en in dbInfo, 5, not the version 3 of the settings
  // document.
  EXPECT_EQ(data.levelsDataBase[0].version, 5);
  EXPECT_EQ(data.levelsDataBase[0].dataBase, 0);
  EXPECT_EQ(FireStoreData::Instance().generalDBVersion, 3);
  EXPECT_EQ(FireStoreData::Instance().hintCost, 40);
  EXPECT_EQ(FireStoreData::Instance().spinHoursInterval, 14400);
}

TEST_F(FireStoreInitTest, SettingsAreTakenOverOnlyWhenNewerOrAfterAnAppUpdate) {
  FireStoreData::Instance().generalDBVersion = 3;
  // With equal versions the cloud's settings are not taken, so the list of databases has to be in
  // the cached ones already; without an entry for data_en the run would end in a data failure.
  FireStoreData::Instance().dbInfo = {{{"code", "data_en"}, {"version", 1}}};
  PutCloud(fx::General(3, 1, 1, 77), fx::Database());
  EXPECT_EQ(Run(), "finished");
  EXPECT_EQ(FireStoreData::Instance().hintCost, 50) << "same version: cached settings stay";

  // The settings version is still 3 on both sides, so the app update alone makes the difference.
  platform().device.appVersion = "1.1";
  EXPECT_EQ(Run(), "finished");
  EXPECT_EQ(FireStoreData::Instance().hintCost, 77) << "app updated: taken over again";
  EXPECT_EQ(GameData::Instance().gameVersion, "1.1");
}

TEST_F(FireStoreInitTest, SavedEntryAtTheListedVersionNeedsNoDatabaseRead) {
  PutCloud(fx::General(3, 2), fx::Database());
  EXPECT_EQ(Run(), "finished");
  // One read for the settings and one for data_en. The second run adds just the settings read, as
  // the saved entry is already at version 2.
  EXPECT_EQ(platform().documents.readCount(), 2u);
  EXPECT_EQ(Run(), "finished");
  EXPECT_EQ(platform().documents.readCount(), 3u);

  // A newer listed version merges the new document into the saved entry.
  GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].isDone = true;
  // The settings version has to rise too: at 3 the new settings would be passed over, and with
  // them the news that data_en is now at 3.
  PutCloud(fx::General(4, 3), fx::Database("NEW"));
  EXPECT_EQ(Run(), "finished");
  const LevelsDataBase& entry = GameData::Instance().levelsDataBase[0];
  EXPECT_EQ(entry.version, 3);
  EXPECT_TRUE(entry.levelProgresses[0].levels[0].isDone);
  // Sorting by order puts level 20 first, and its first question has the answer suffix C.
  EXPECT_EQ(entry.levelProgresses[0].levels[0].answer, "NEWC");
}

// The expected name tells which half failed: trouble with the settings document ends in a
// "general" call, trouble with the database or its listing in "data failed". Cancelling is told
// apart from other read failures.
TEST_F(FireStoreInitTest, EveryFailureEndsInItsFailureCall) {
  struct Case {
    const char* name;
    std::function<void(MemoryDocumentStore&)> arrange;
    const char* expected;
  };
  const auto both = [](MemoryDocumentStore& s, const nlohmann::json& g, const nlohmann::json& d) {
    s.Put("General", "generalData", g.dump());
    s.Put("General", "data_en", d.dump());
  };
  const std::vector<Case> cases = {
      {"read failed", [](MemoryDocumentStore& s) { s.SetFailing(true); }, "general faulted"},
      {"read cancelled",
       [](MemoryDocumentStore& s) { s.SetFailing(true, DocumentStatus::Canceled); },
       "general cancelled"},
      {"general not found", [](MemoryDocumentStore&) {}, "general faulted"},
      {"general version missing",
       [&](MemoryDocumentStore& s) {
         nlohmann::json g = fx::General(3, 1);
         g.erase("generalDBVersion");
         both(s, g, fx::Database());
       },
       "general faulted"},
      {"general nested too deeply",
       [](MemoryDocumentStore& s) {
         // The brackets are balanced, so the text is well-formed however deep it goes. The read
         // must still end in the failure call and not run out of stack on 5000 levels.
         s.Put("General", "generalData",
               "{\"dbInfo\":" + std::string(5000, '[') + std::string(5000, ']') + "}");
       },
       "general faulted"},
      {"database not found",
       [](MemoryDocumentStore& s) { s.Put("General", "generalData", fx::General(3, 1).dump()); },
       "data failed"},
      {"database field missing",
       [&](MemoryDocumentStore& s) {
         nlohmann::json d = fx::Database();
         d["levels"][0].erase("topicId");
         both(s, fx::General(3, 1), d);
       },
       "data failed"},
      {"no dbInfo entry",
       [&](MemoryDocumentStore& s) {
         nlohmann::json g = fx::General(3, 1);
         // The data_en document is in the store, but without a listed version for it the run fails
         // all the same.
         g["dbInfo"] = nlohmann::json::array({{{"code", "data_fr"}, {"version", 1}}});
         both(s, g, fx::Database());
       },
       "data failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One test object serves all cases, so the records and the reader are reset by hand here.
    ResetRun();
    MemoryDocumentStore store;
    c.arrange(store);
    PlatformServices services = Platform::Get();
    // The store under test lives for one pass of the loop. The earlier pointer is kept so that it
    // can be installed again before that store is destroyed.
    IDocumentStore* previous = services.documents;
    services.documents = &store;
    Platform::Install(services);
    EXPECT_EQ(Run(), c.expected);
    EXPECT_TRUE(GameData::Instance().levelsDataBase.empty()) << "no empty entry is left behind";
    services.documents = previous;
    Platform::Install(services);
  }
}

// A store that never answers until told.
class SilentStore : public IDocumentStore {
 public:
  // Keeps the callback instead of calling it, so the test decides when, and whether, the answer
  // arrives.
  void Read(const std::string&, const std::string&, ReadCallback onDone) override {
    held.push_back(std::move(onDone));
  }
  void Write(const std::string&, const std::string&, const std::string&, bool,
             WriteCallback) override {}
  std::vector<ReadCallback> held;
};

TEST_F(FireStoreInitTest, AReadWithoutAnswerTimesOutAndALateAnswerIsIgnored) {
  SilentStore silent;
  PlatformServices services = Platform::Get();
  IDocumentStore* previous = services.documents;
  services.documents = &silent;
  Platform::Install(services);

  std::vector<std::string> calls;
  FireStoreInit::Listener listener;
  listener.cloudReadFaulted = [&] { calls.push_back("general faulted"); };
  listener.finishLoadingCloudData = [&] { calls.push_back("finished"); };
  FireStoreInit::Instance().SetListener(listener);
  FireStoreInit::Instance().Initialize();
  // Half a second before the limit nothing has been reported and the read is still pending; the
  // next step goes half a second past it.
  driver.Advance(FireStoreInit::kReadTimeoutSeconds - 0.5);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(FireStoreInit::Instance().readPending());
  driver.Advance(1.0);
  EXPECT_EQ(calls, std::vector<std::string>{"general faulted"});

  // One read was sent: after the fault no second one followed.
  ASSERT_EQ(silent.held.size(), 1u);
  // A complete document with a higher version, so the reader would take it if it still listened.
  // That the settings version stays 0 shows that the late answer changed no record, besides making
  // no second listener call.
  silent.held[0](DocumentResult{DocumentStatus::Ok, fx::General(9, 9).dump()});
  driver.Advance(1.0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(FireStoreData::Instance().generalDBVersion, 0);

  // The platform still points to the local store, so the former one goes back in before this test
  // ends.
  services.documents = previous;
  Platform::Install(services);
}

}  // namespace
}  // namespace marbleth
