// Restoring a backup: the restored records equal the original field by
// field, in memory, in every copy on disk and after a restart; a backup that
// does not load changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/BackupRestore.h"
#include "content/SaveJson.h"
#include "online/BackupClient.h"
#include "tests/content/SaveStoreFixture.h"
#include "tests/content/SavedText.h"
#include "tests/progression/SettingsFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;
namespace fx = settings_fixture;

// Plays both devices in one process: MakeBackup must come first, as StartThisDevice then wipes the
// save folders and launches anew. What has to outlive that wipe is the returned backup and the two
// text copies kept in the members.
class BackupRestoreTest : public SaveStoreFixture {
 protected:
  void TearDown() override {
    // The hook is static and would carry over into the next test. It is cleared before the base
    // TearDown, so that a save made there cannot reach a lambda of this test.
    SaveManager::onRecordsSaved = nullptr;
    SaveStoreFixture::TearDown();
  }

  // Plays a game on "the other device" and returns the backup it uploads.
  Json MakeBackup() {
    Launch();
    GameData& game = GameData::Instance();
    game.levelsDataBase = {fx::DataBaseWithProgress(0), fx::DataBaseWithProgress(7)};
    // Makes the two databases differ, so that a restore that mixed them up or took the stars from
    // elsewhere would show.
    game.levelsDataBase[1].stars = 80;
    game.coins = 4321;
    game.currentDataBase = 7;
    game.isFirstEnter = false;
    game.userName = "Traveller";
    game.totalLTV = 1.25f;
    game.highContrast = false;
    FireStoreData::Instance().hintCost = 77;
    SaveManager::SavedRecords written;
    SaveManager::onRecordsSaved = [&written](const SaveManager::SavedRecords& r) { written = r; };
    manager->SaveData();
    // The lambda refers to the local `written`, so it has to be unhooked before this method
    // returns.
    SaveManager::onRecordsSaved = nullptr;
    originalGame = SavedText(game);
    originalSettings = SavedText(FireStoreData::Instance());
    std::optional<std::string> body = BackupClient::BodyOf(written);
    EXPECT_TRUE(body);
    // Without a body the expectation above has already failed; the empty object just keeps the
    // parse from throwing on top of it.
    return Json::parse(body.value_or("{}"));
  }

  // A fresh start on "this device" with progress of its own.
  void StartThisDevice() {
    // Both folders go, since a copy left in either could let Launch load the other device's game.
    files.DeleteDirectoryRecursive(SaveManager::SaveFolderPath);
    files.DeleteDirectoryRecursive(SaveManager::SaveFolderPathExtraAndroid);
    Launch();
    GameData& game = GameData::Instance();
    game.levelsDataBase = {fx::DataBaseWithProgress(2)};
    game.coins = 5;
    game.userName = "Here";
    game.highContrast = true;
    FireStoreData::Instance().hintCost = 12;
    manager->SaveData();
  }

  // The other device's records as text, taken right after its save; the restored memory and files
  // are compared with these.
  std::string originalGame;
  std::string originalSettings;
};

TEST_F(BackupRestoreTest, TheRestoredGameEqualsTheOriginalEverywhere) {
  const Json backup = MakeBackup();
  StartThisDevice();
  // The stars add up over both databases, 45 + 80 = 125, with the 80 set by hand in MakeBackup.
  // The third figure stays 45 + 45 = 90, so it does not follow the stars field.
  EXPECT_EQ(BackupRestore::SummarizeBackup(backup),
            (BackupRestore::Summary{45 + 80, 4321, 45 + 45}));
  EXPECT_EQ(BackupRestore::Summarize(GameData::Instance()), (BackupRestore::Summary{45, 5, 45}));

  ASSERT_TRUE(BackupRestore::Apply(backup));
  EXPECT_TRUE(SavedText(GameData::Instance()) == originalGame);
  EXPECT_TRUE(SavedText(FireStoreData::Instance()) == originalSettings);
  // No save is asked for between Apply and these reads, so Apply itself has to have written the
  // files.
  EXPECT_TRUE(Read(SaveManager::MainFilePath("game_data")) == originalGame);
  EXPECT_TRUE(Read(SaveManager::ExtraFilePath("game_data")) == originalGame);
  EXPECT_TRUE(Read(SaveManager::MainFilePath("firestore_data")) == originalSettings);
  EXPECT_FALSE(files.FileExists(SaveManager::SideFilePath("game_data")))
      << "written the safe way, through the side file";

  Launch();  // the next start reads what the restore wrote
  EXPECT_TRUE(SavedText(GameData::Instance()) == originalGame);
  EXPECT_EQ(GameData::Instance().levelsDataBase[1].stars, 80);
  EXPECT_EQ(FireStoreData::Instance().hintCost, 77);
}

TEST_F(BackupRestoreTest, AFieldTheBackupLacksTakesItsDefaultNotThisDevicesValue) {
  Json backup = MakeBackup();
  backup["game_data"].erase("high_contrast");  // a backup from before the setting
  backup["game_data"].erase("user_name");
  StartThisDevice();
  ASSERT_TRUE(BackupRestore::Apply(backup));
  // This device had true here and "Here" as the name, so a value left over from before the restore
  // would fail these checks.
  EXPECT_FALSE(GameData::Instance().highContrast);
  EXPECT_EQ(GameData::Instance().userName, "default");
  EXPECT_EQ(GameData::Instance().coins, 4321);
}

TEST_F(BackupRestoreTest, ABackupThatDoesNotLoadChangesNothing) {
  const Json good = MakeBackup();
  StartThisDevice();
  const std::string gameBefore = SavedText(GameData::Instance());
  const std::string settingsBefore = SavedText(FireStoreData::Instance());
  const std::string fileBefore = Read(SaveManager::MainFilePath("game_data"));

  Json textCoins = good;
  textCoins["game_data"]["coins"] = "many";
  Json brokenTree = good;
  // The level tree is stored as JSON text inside the record. The outer document therefore still
  // parses, and the damage shows up only when the inner text is read.
  brokenTree["game_data"]["level_data_base"] = "[{";
  Json noSettings = good;
  noSettings.erase("firestore_data");
  Json settingsList = good;
  settingsList["firestore_data"] = Json::array();
  Json badSetting = good;
  // The game half of this backup is whole and only the settings half is bad, so Apply must not
  // take over the game before the settings have loaded too.
  badSetting["firestore_data"]["hint_cost"] = "cheap";
  for (const Json& backup : {textCoins, brokenTree, noSettings, settingsList, badSetting,
                             Json::object(), Json::array()}) {
    EXPECT_FALSE(BackupRestore::Apply(backup)) << backup.dump().substr(0, 60);
    EXPECT_FALSE(BackupRestore::SummarizeBackup(backup));
  }
  // Compared once after the loop, which covers all seven refused backups: a change made by any one
  // of them would still be there.
  EXPECT_TRUE(SavedText(GameData::Instance()) == gameBefore);
  EXPECT_TRUE(SavedText(FireStoreData::Instance()) == settingsBefore);
  EXPECT_TRUE(Read(SaveManager::MainFilePath("game_data")) == fileBefore);
}

}  // namespace
}  // namespace marbleth
