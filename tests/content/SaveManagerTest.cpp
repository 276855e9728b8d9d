#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/SaveCrypto.h"
#include "content/SaveManager.h"
#include "tests/content/SaveStoreFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

// A saveable with a map chosen by the test.
class FixedSaveable : public ISaveable {
 public:
  // A map left out (nullopt) means the record has nothing to save. This differs from a map that
  // holds a null value, which makes the write fail.
  FixedSaveable(std::string id, std::optional<SaveMap> map)
      : id_(std::move(id)), map_(std::move(map)) {}
  std::string SaveId() const override { return id_; }
  std::optional<SaveMap> Save() override { return map_; }
  // Tests that use this class look at the files or at LoadSave's result, so loading into it does
  // nothing.
  void LoadSaveData(bool, const Json&) override {}

 private:
  std::string id_;
  std::optional<SaveMap> map_;
};

class SaveManagerTest : public SaveStoreFixture {};

TEST_F(SaveManagerTest, FirstStartReportsNothingKeepsDefaultsAndCreatesFoldersAtFrameEnd) {
  manager = std::make_unique<SaveManager>();
  ASSERT_TRUE(manager->Start());

  // With no save folder yet, missing files are normal and nothing is reported. The fallback test
  // below expects an event when the folder exists but its files do not.
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(GameData::Instance().coins, 100);
  EXPECT_EQ(FireStoreData::Instance().hintCost, 50);
  // The order matters to later tests: the settings are saved before the player record, so a
  // failure on the settings can show whether saving goes on.
  const std::vector<ISaveable*> expected = {&FireStoreData::Instance(), &GameData::Instance()};
  EXPECT_EQ(manager->saveables, expected);
  EXPECT_EQ(SaveManager::SaveFolderPath, files.PersistentDataPath() + "/SaveFiles");
  EXPECT_EQ(SaveManager::SaveFolderPathExtraAndroid, files.SecondFolderPath() + "/SaveFiles");
  // Start only works out the paths; the folders appear with the separate CreateFolders call.
  EXPECT_FALSE(files.DirectoryExists(SaveManager::SaveFolderPath));

  manager->CreateFolders();
  EXPECT_TRUE(files.DirectoryExists(SaveManager::SaveFolderPath));
  EXPECT_TRUE(files.DirectoryExists(SaveManager::SaveFolderPathExtraAndroid));
}

TEST_F(SaveManagerTest, SecondStartIsADuplicateAndChangesNothing) {
  Launch();
  SaveManager second;
  // A false result tells the caller that it is the surplus copy. The first manager remains the
  // instance and keeps its two saveables, with none registered twice.
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(SaveManager::Instance(), manager.get());
  EXPECT_EQ(manager->saveables.size(), 2u);
}

// The three flags say which files exist. Coins of 1, 2 and 3 stand for main, side and extra, so
// the expected count names the file that must win.
struct FallbackCase {
  const char* name;
  bool main, side, extra;
  int expectedCoins;  // 0: nothing returned
  std::vector<std::string> expectedEvents;
};

TEST_F(SaveManagerTest, ReadingFallsBackByWhichFilesExist) {
  const std::vector<FallbackCase> cases = {
      {"main only", true, false, false, 1, {}},
      {"main wins over side and extra", true, true, true, 1, {}},
      {"side when main missing", false, true, true, 2, {"error_load_from_new_file"}},
      {"extra when main and side missing", false, false, true, 3, {"error_load_from_extra_file"}},
      {"none in an existing folder", false, false, false, 0, {"error_files_not_found"}},
  };
  Launch();
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    analytics.Clear();
    // All three files are cleared each round, so a leftover from the previous case cannot answer
    // for a file that should be missing.
    files.DeleteFile(SaveManager::MainFilePath("game_data"));
    files.DeleteFile(SaveManager::SideFilePath("game_data"));
    files.DeleteFile(SaveManager::ExtraFilePath("game_data"));
    if (c.main) Write(SaveManager::MainFilePath("game_data"), R"({"coins":1})");
    if (c.side) Write(SaveManager::SideFilePath("game_data"), R"({"coins":2})");
    if (c.extra) Write(SaveManager::ExtraFilePath("game_data"), R"({"coins":3})");

    // Calls LoadSave alone, without a new start, so the events collected belong to this one read.
    const std::optional<Json> loaded = manager->LoadSave("game_data");

    if (c.expectedCoins == 0) {
      EXPECT_FALSE(loaded.has_value());
    } else {
      ASSERT_TRUE(loaded.has_value());
      EXPECT_EQ((*loaded)["coins"], c.expectedCoins);
    }
    EXPECT_EQ(analytics.Names(), c.expectedEvents);
    for (const auto& event : analytics.Events()) EXPECT_TRUE(event.parameters.empty());
  }
}

TEST_F(SaveManagerTest, SaveWritesMainAndExtraCopyAndLeavesNoSideFile) {
  Launch();
  GameData::Instance().coins = 321;
  manager->SaveData();

  const std::string main = Read(SaveManager::MainFilePath("game_data"));
  EXPECT_EQ(Json::parse(main)["coins"], 321);
  // The extra copy must match byte for byte, not merely parse to the same values.
  EXPECT_EQ(Read(SaveManager::ExtraFilePath("game_data")), main);
  EXPECT_TRUE(files.FileExists(SaveManager::MainFilePath("firestore_data")));
  EXPECT_FALSE(files.FileExists(SaveManager::SideFilePath("game_data")));
  EXPECT_FALSE(files.FileExists(SaveManager::ExtraSideFilePath("game_data")));

  // The new start finds a good main file, so the coins return and no event is sent.
  Launch();
  EXPECT_EQ(GameData::Instance().coins, 321);
  EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(SaveManagerTest, InterruptedWriteFoundAsSideFileIsReadAndNextSaveRestoresMain) {
  Launch();
  GameData::Instance().coins = 42;
  manager->SaveData();
  // Moving the main file to the side name recreates the moment when the new text is complete but
  // has not yet taken its final name.
  files.MoveFile(SaveManager::MainFilePath("game_data"), SaveManager::SideFilePath("game_data"));

  Launch();
  EXPECT_EQ(GameData::Instance().coins, 42);
  EXPECT_EQ(analytics.Names(), std::vector<std::string>{"error_load_from_new_file"});

  // The next save writes a fresh side file and moves it into place, which leaves the main file
  // present and the side name free again.
  manager->SaveData();
  EXPECT_TRUE(files.FileExists(SaveManager::MainFilePath("game_data")));
  EXPECT_FALSE(files.FileExists(SaveManager::SideFilePath("game_data")));
}

TEST_F(SaveManagerTest, CrashBeforeTheMoveLeavesTheOldMainFileReadable) {
  Launch();
  GameData::Instance().coins = 111;
  manager->SaveData();

  // Each case holds the member function that makes the file system fail at one step, so both
  // interruptions share the checks below.
  struct Crash {
    const char* name;
    void (HeadlessFileSystem::*inject)(const std::string&);
  };
  for (const Crash& crash : {Crash{"side file half written", &HeadlessFileSystem::FailWritesTo},
                             Crash{"side file never moved", &HeadlessFileSystem::FailMovesFrom}}) {
    SCOPED_TRACE(crash.name);
    // Drops the failure set by the previous case; otherwise two would be active and the second
    // case would not test its own step.
    files.ClearFailures();
    (files.*crash.inject)(SaveManager::SideFilePath("game_data"));
    GameData::Instance().coins = 222;
    manager->SaveData();

    EXPECT_EQ(Json::parse(Read(SaveManager::MainFilePath("game_data")))["coins"], 111);
    // The extra copy is also expected to stay at 111: when the main file could not be replaced,
    // the older good copy is not overwritten either.
    EXPECT_EQ(Json::parse(Read(SaveManager::ExtraFilePath("game_data")))["coins"], 111);
  }
  files.ClearFailures();
  Launch();
  EXPECT_EQ(GameData::Instance().coins, 111);
  // The main file was never damaged, so the restart reads it directly and has no fallback to
  // report.
  EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(SaveManagerTest, FailedWriteIsReportedAndTheNextRecordIsStillWritten) {
  Launch();
  GameData::Instance().currentLanguage = 2;
  GameData::Instance().currentDataBase = 3;
  // Only the settings' side file fails. Exactly one event must follow, and the player record,
  // saved after it, must still reach its main file.
  files.FailWritesTo(SaveManager::SideFilePath("firestore_data"));
  analytics.Clear();

  manager->SaveData();

  ASSERT_EQ(analytics.Events().size(), 1u);
  const auto& event = analytics.Events()[0];
  EXPECT_EQ(event.name, "error_while_saving");
  ASSERT_EQ(event.parameters.size(), 3u);
  EXPECT_EQ(event.parameters[0].first, "from");
  // The "from" text names the side file, which shows the step that failed; the index values 2 and
  // 3 are reported as the codes "de" and "data_es".
  EXPECT_NE(event.parameters[0].second.find("firestore_data_new.json"), std::string::npos);
  EXPECT_EQ(event.parameters[1], (std::pair<std::string, std::string>{"language", "de"}));
  EXPECT_EQ(event.parameters[2], (std::pair<std::string, std::string>{"database", "data_es"}));
  EXPECT_FALSE(files.FileExists(SaveManager::MainFilePath("firestore_data")));
  EXPECT_TRUE(files.FileExists(SaveManager::MainFilePath("game_data")));
}

TEST_F(SaveManagerTest, AFailureReportCarriesTheSameLanguageCodeAsEveryOtherEvent) {
  Launch();
  files.FailWritesTo(SaveManager::SideFilePath("firestore_data"));
  // Indonesian has a code; an index a damaged record may hold reads as English.
  for (const auto& [language, code] :
       std::vector<std::pair<int, std::string>>{{11, "in"}, {12, "en"}, {-1, "en"}}) {
    GameData::Instance().currentLanguage = language;
    analytics.Clear();
    manager->SaveData();
    ASSERT_EQ(analytics.Events().size(), 1u) << language;
    EXPECT_EQ(analytics.Events()[0].parameters.at(1),
              (std::pair<std::string, std::string>{"language", code}))
        << language;
  }
}

TEST_F(SaveManagerTest, NullValueFailsTheWriteWithoutTouchingTheFile) {
  Launch();
  SaveMap good;
  good.Set("a", 1);
  // Both saveables use the id "probe" and so share one file, which lets the failed second write be
  // checked against the text of the first.
  FixedSaveable first("probe", good);
  manager->Save(first);
  SaveMap bad;
  // A default SaveValue is null. Turning the map into text fails, and the existing file keeps its
  // content.
  bad.Set("a", SaveValue());
  FixedSaveable second("probe", bad);
  analytics.Clear();

  manager->Save(second);

  EXPECT_EQ(analytics.Names(), std::vector<std::string>{"error_while_saving"});
  EXPECT_EQ(Read(SaveManager::MainFilePath("probe")), R"({"a":1})");
}

// A damaged file: what the test writes over it.
struct Damage {
  const char* name;
  std::string text;
};

// Texts that must all count as unreadable. The array, the number and null are valid JSON but not
// objects, and a record has to be an object. The last text is a well-formed object, so its depth
// is the only ground for refusing it.
std::vector<Damage> DamagedTexts(const std::string& intact) {
  return {
      {"cut in half", intact.substr(0, intact.size() / 2)},
      {"empty", ""},
      {"random bytes", std::string("\x9c\x01\xfe\x7f\x00\x41\xd8", 7)},
      {"an array", "[]"},
      {"a number", "42"},
      {"null", "null"},
      {"nested 10,000 levels deep", std::string(10000, '[') + std::string(10000, ']')},
      {"objects nested 10,000 levels deep",
       [] {
         std::string text;
         for (int i = 0; i < 10000; ++i) text += R"({"a":)";
         // One closing brace for each of the 10,000 opened objects, so the text is complete.
         return text + "1" + std::string(10000, '}');
       }()},
  };
}

TEST_F(SaveManagerTest, DamagedMainFileFallsBackToTheIntactCopyAndKeepsIt) {
  for (bool encryption : {false, true}) {
    Launch(encryption);
    GameData::Instance().coins = 777;
    manager->SaveData();
    // Under encryption this is the Base64 text, so the "cut in half" case damages the encoded form
    // and not the JSON inside it.
    const std::string intact = Read(SaveManager::MainFilePath("game_data"));
    std::vector<Damage> damages = DamagedTexts(intact);
    // The exclamation marks are outside the Base64 alphabet. The case is added only for
    // encryption, since it concerns the decoding step.
    if (encryption) damages.push_back({"not Base64", "ewAiAG!!"});

    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(encryption ? "encrypted, " : "plain, ") + damage.name);
      Write(SaveManager::MainFilePath("game_data"), damage.text);
      // The extra copy is rewritten every round, which keeps the cases independent of what the
      // previous round's save left.
      Write(SaveManager::ExtraFilePath("game_data"), intact);

      Launch(encryption);
      EXPECT_EQ(GameData::Instance().coins, 777);
      EXPECT_EQ(analytics.Names(), std::vector<std::string>{"error_load_from_extra_file"});

      // Saving after a recovery must repair the main file and leave the good copy equal to what it
      // was. The record has not changed since, so both files are expected to match the first text
      // exactly.
      manager->SaveData();
      EXPECT_EQ(Read(SaveManager::ExtraFilePath("game_data")), intact);
      EXPECT_EQ(Read(SaveManager::MainFilePath("game_data")), intact);
    }
  }
}

TEST_F(SaveManagerTest, DamagedMainFileFallsBackToTheSideFileFirst) {
  Launch().SaveData();
  // The closing brace is missing, so the main file exists but cannot be parsed. The side file must
  // then win over the extra one, just as it does when the main file is absent.
  Write(SaveManager::MainFilePath("game_data"), "{\"coins\":1");
  Write(SaveManager::SideFilePath("game_data"), R"({"coins":2})");
  Write(SaveManager::ExtraFilePath("game_data"), R"({"coins":3})");

  Launch();
  EXPECT_EQ(GameData::Instance().coins, 2);
  EXPECT_EQ(analytics.Names(), std::vector<std::string>{"error_load_from_new_file"});
}

TEST_F(SaveManagerTest, WhenNoFileReadsDefaultsAreUsedAndTheMainFileIsKeptAside) {
  for (bool encryption : {false, true}) {
    SCOPED_TRACE(encryption ? "encrypted" : "plain");
    Launch(encryption).SaveData();
    // The plain text still shows coins of 7 before the cut. Expecting 100 later checks that
    // nothing is salvaged from a half-read file.
    const std::string damaged = encryption ? "ewAiAG!!" : R"({"coins":7,"is_so)";
    Write(SaveManager::MainFilePath("game_data"), damaged);
    // The extra copy exists but is unreadable too, which leaves no file to fall back on.
    Write(SaveManager::ExtraFilePath("game_data"), "[]");
    const std::string kept = SaveManager::SaveFolderPath + "/game_data_unreadable.json";
    // Without this the second round would find the name taken, and the damaged file would be kept
    // under a numbered name, as the next test shows.
    files.DeleteFile(kept);

    Launch(encryption);
    EXPECT_EQ(GameData::Instance().coins, 100);
    // Files that exist but cannot be read send no event here, unlike files that are missing from
    // an existing folder.
    EXPECT_TRUE(analytics.Events().empty());
    manager->SaveData();

    // The damaged text is kept exactly as found, even though the save just made has put defaults
    // in the main file.
    EXPECT_EQ(Read(kept), damaged);
    std::string text = Read(SaveManager::MainFilePath("game_data"));
    if (encryption) text = SaveCrypto::DecryptData(text);
    EXPECT_EQ(Json::parse(text)["coins"], 100);
  }
}

TEST_F(SaveManagerTest, ASecondLossKeepsTheFirstKeptFileToo) {
  Launch();
  for (const char* garbage : {"first", "second"}) {
    Write(SaveManager::MainFilePath("game_data"), garbage);
    // Both copies get the same garbage, so no fallback succeeds and each start has to set the main
    // file aside.
    Write(SaveManager::ExtraFilePath("game_data"), garbage);
    Launch();
  }
  EXPECT_EQ(Read(SaveManager::SaveFolderPath + "/game_data_unreadable.json"), "first");
  // The second file gets the suffix _2, so the earlier one is not overwritten.
  EXPECT_EQ(Read(SaveManager::SaveFolderPath + "/game_data_unreadable_2.json"), "second");
}

TEST_F(SaveManagerTest, EveryUnreadableFileIsKeptAsideBeforeASaveWritesOverIt) {
  const std::string good = R"({"coins":321})";
  const std::string bad = R"({"coins":5,"is_so)";
  struct Layout {
    const char* name;
    std::optional<std::string> main, side, extra;
    int coins;
  };
  const Layout layouts[] = {
      {"main missing, copy damaged", std::nullopt, std::nullopt, bad, 100},
      {"main damaged, copy intact", bad, std::nullopt, good, 321},
      {"main missing, side damaged, copy intact", std::nullopt, bad, good, 321},
      {"all three damaged", bad, bad + "x", bad + "y", 100},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    files.DeleteDirectoryRecursive(SaveManager::SaveFolderPath);
    files.DeleteDirectoryRecursive(SaveManager::SaveFolderPathExtraAndroid);
    Launch();
    const std::string main = SaveManager::MainFilePath("game_data");
    const std::string side = SaveManager::SideFilePath("game_data");
    const std::string extra = SaveManager::ExtraFilePath("game_data");
    const std::pair<const std::optional<std::string>&, std::string> placed[] = {
        {layout.main, main}, {layout.side, side}, {layout.extra, extra}};
    for (const auto& [text, path] : placed) {
      if (text) Write(path, *text);
    }

    Launch();
    EXPECT_EQ(GameData::Instance().coins, layout.coins);
    manager->SaveData();
    manager->SaveData();

    for (const auto& [text, path] : placed) {
      if (!text || *text == good) continue;
      const std::string kept = path.substr(0, path.size() - 5) + "_unreadable.json";
      EXPECT_EQ(Read(kept), *text) << path;
    }
  }
}

TEST_F(SaveManagerTest, OnceAQuestionIsSolvedEachRunAsksOnceToKeepTheFiles) {
  Launch().SaveData();
  EXPECT_EQ(files.PersistenceRequests(), 0) << "nothing to keep before a first solve";
  GameData::Instance().isFinishTutorial = true;
  manager->SaveData();
  manager->SaveData();
  EXPECT_EQ(files.PersistenceRequests(), 1);
  Launch().SaveData();
  EXPECT_EQ(files.PersistenceRequests(), 2) << "a refusal may turn into a grant later";
}

TEST_F(SaveManagerTest, ValueThatDoesNotConvertStopsLoadingAtThatKey) {
  Launch();
  // Loading is not undone on failure. The sound and language values are read before coins and stay
  // applied; "lots" is not a number, so coins keeps its default, and user_name, read later, never
  // gets "bob".
  Write(SaveManager::MainFilePath("game_data"),
        R"({"is_sound_on":"False","current_language":3,"coins":"lots","user_name":"bob"})");

  Launch();
  const GameData& data = GameData::Instance();
  EXPECT_FALSE(data.isSoundOn);
  EXPECT_EQ(data.currentLanguage, 3);
  EXPECT_EQ(data.coins, 100);
  EXPECT_EQ(data.userName, "default");
}

TEST_F(SaveManagerTest, SaveReturningNothingWritesAnEmptyObject) {
  Launch();
  // An absent map still produces a file that parses as an object, so a later read does not take it
  // for damaged.
  FixedSaveable nothing("nothing", std::nullopt);
  manager->Save(nothing);
  EXPECT_EQ(Read(SaveManager::MainFilePath("nothing")), "{}");
}

TEST_F(SaveManagerTest, EncryptedFileHoldsBase64OfUtf16AndReadsBack) {
  Launch(true);
  SaveMap map;
  map.Set("a", 1);
  FixedSaveable probe("probe", map);
  manager->Save(probe);

  // This is {"a":1} in the encoded form. The extra copy is encrypted as well, and LoadSave undoes
  // the encoding before parsing.
  EXPECT_EQ(Read(SaveManager::MainFilePath("probe")), "ewAiAGEAIgA6ADEAfQA=");
  EXPECT_EQ(Read(SaveManager::ExtraFilePath("probe")), "ewAiAGEAIgA6ADEAfQA=");
  const std::optional<Json> loaded = manager->LoadSave("probe");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, Json::parse(R"({"a":1})"));
}

TEST_F(SaveManagerTest, PauseAndQuitWriteButResumeDoesNot) {
  Launch();
  const std::string mainFile = SaveManager::MainFilePath("game_data");
  // Resuming is tried first, while no main file exists, so any write it made would show up as a
  // new file.
  manager->OnApplicationPause(false);
  EXPECT_FALSE(files.FileExists(mainFile));
  manager->OnApplicationPause(true);
  EXPECT_TRUE(files.FileExists(mainFile));

  // The file from the pause is already there, so the changed amount is what proves that quitting
  // wrote again.
  GameData::Instance().coins = 5;
  manager->OnApplicationQuit();
  EXPECT_EQ(Json::parse(Read(mainFile))["coins"], 5);
}

TEST_F(SaveManagerTest, DeleteSaveDataRemovesTheMainFolderOnly) {
  Launch();
  manager->SaveData();
  SaveManager::DeleteSaveData();
  EXPECT_FALSE(files.DirectoryExists(SaveManager::SaveFolderPath));
  // The copy in the extra folder outlives the deletion, so deleting the main folder does not erase
  // the player's data everywhere.
  EXPECT_TRUE(files.FileExists(SaveManager::ExtraFilePath("game_data")));
}

}  // namespace
}  // namespace marbleth
