#include <gtest/gtest.h>

#include "content/OfflineData.h"
#include "tests/content/ContentFixture.h"

namespace marbleth {
namespace {

namespace fx = content_fixture;

class OfflineDataTest : public ContentTest {
 protected:
  // The callback must run before OfflineMode returns, because it writes to a local by reference
  // and the count is read at once. A result of 1 therefore means exactly one synchronous finish.
  int Run(const std::string& dataBase = "data_en") {
    int finished = 0;
    OfflineData::OfflineMode(dataBase, [&] { ++finished; });
    return finished;
  }
};

TEST_F(OfflineDataTest, FirstStartBuildsTheDatabaseAndTakesTheBuiltInSettings) {
  platform().textResources.resources["db"] = fx::BuiltIn(2, 4);
  EXPECT_EQ(Run(), 1);
  const GameData& data = GameData::Instance();
  ASSERT_EQ(data.levelsDataBase.size(), 1u);
  const LevelsDataBase& entry = data.levelsDataBase[0];
  EXPECT_EQ(entry.version, 4);
  EXPECT_EQ(entry.levelProgresses[0].id, 20);
  EXPECT_EQ(entry.levelProgresses[0].levelState, LevelState::progress);
  EXPECT_EQ(entry.levelProgresses[1].levelState, LevelState::locked);
  EXPECT_EQ(FireStoreData::Instance().hintCost, 33);
  EXPECT_EQ(FireStoreData::Instance().generalDBVersion, 2);
}

TEST_F(OfflineDataTest, AnAppUpdateTakesTheUnchangedBuiltInSettingsAgain) {
  platform().textResources.resources["db"] = fx::BuiltIn(2, 4);
  Run();
  FireStoreData::Instance().hintCost = 99;
  Run();
  EXPECT_EQ(FireStoreData::Instance().hintCost, 99) << "same version, same app";
  platform().device.appVersion = "1.0.1";
  Run();
  EXPECT_EQ(FireStoreData::Instance().hintCost, 33);
}

TEST_F(OfflineDataTest, SavedEntryAtTheListedVersionIsLeftAlone) {
  platform().textResources.resources["db"] = fx::BuiltIn(2, 4);
  Run();
  GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer = "MINE";
  Run();
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer, "MINE");

  // Newer settings cached from an earlier online start announce version 9:
  // the built-in copy is not that version, so nothing changes.
  FireStoreData::Instance().generalDBVersion = 5;
  FireStoreData::Instance().dbInfo = {{{"code", "data_en"}, {"version", 9}}};
  Run();
  const LevelsDataBase& entry = GameData::Instance().levelsDataBase[0];
  EXPECT_EQ(entry.version, 4);
  EXPECT_EQ(entry.levelProgresses[0].levels[0].answer, "MINE");
}

TEST_F(OfflineDataTest, BuiltInContentIsMarkedWithItsOwnVersionWhateverTheCacheAnnounces) {
  // The cloud's settings were read (version 9 of data_en announced), its
  // database was not.
  FireStoreData::Instance().generalDBVersion = 5;
  FireStoreData::Instance().dbInfo = {{{"code", "data_en"}, {"version", 9}}};
  platform().textResources.resources["db"] = fx::BuiltIn(2, 4);
  Run();
  ASSERT_EQ(GameData::Instance().levelsDataBase.size(), 1u);
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].version, 4);
  EXPECT_EQ(FireStoreData::Instance().dbInfo[0].at("version"), 9) << "cached settings stay";

  // A newer built-in copy (an app update) still merges into an older entry.
  GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer = "MINE";
  platform().textResources.resources["db"] = fx::BuiltIn(2, 6);
  Run();
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].version, 6);
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer, "BUILTINC");
}

TEST_F(OfflineDataTest, AMissingOrBrokenResourceStillFinishes) {
  EXPECT_EQ(Run(), 1) << "no resource";
  platform().textResources.resources["db"] = "{\"General\":";
  EXPECT_EQ(Run(), 1) << "not JSON";
  platform().textResources.resources["db"] = fx::BuiltIn(2, 4);
  EXPECT_EQ(Run("data_xx"), 1) << "no such database";
  // None of the three failed runs may leave a partial entry behind.
  EXPECT_TRUE(GameData::Instance().levelsDataBase.empty());
}

}  // namespace
}  // namespace marbleth
