#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/SaveManagerComponent.h"
#include "platform/Engine.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

constexpr int kScene = 1;

// A scene holding a save store and a component that reads the player record
// while it sets itself up, as the game's screens do.
class CoinReader : public Behaviour {
 public:
  // Static because each scene load makes a new reader; the list collects the coins that every
  // Awake saw, in order. SetUp clears it, since it would otherwise carry over between tests.
  static inline std::vector<int> seen;
  void Awake() override { seen.push_back(GameData::Instance().coins); }
};

class SaveManagerComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRecords();
    CoinReader::seen.clear();
    driver_.engine().RegisterScene(kScene, [](Node* scene) {
      // The reader comes first in the tree; the save store still sets up first.
      scene->CreateChild("Reader")->AddBehaviour<CoinReader>();
      scene->CreateChild("SaveManager")->AddBehaviour<SaveManagerComponent>();
    });
  }

  void TearDown() override { ResetRecords(); }

  static void ResetRecords() {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  // Steps the engine until the load reports that it is done. A failed ASSERT here only leaves this
  // helper, so the calling test carries on.
  void LoadScene() {
    const std::shared_ptr<AsyncOperation> load = driver_.engine().LoadSceneAsync(kScene);
    ASSERT_TRUE(driver_.StepUntil([&] { return load->isDone; }, 1.0));
  }

  // Searches by node name, so it finds the persistent store as well as a copy in the scene,
  // including one still waiting to be removed.
  std::vector<SaveManagerComponent*> Components() {
    std::vector<SaveManagerComponent*> out;
    for (Node* node : driver_.FindAll("SaveManager")) {
      if (auto* c = node->GetBehaviour<SaveManagerComponent>()) out.push_back(c);
    }
    return out;
  }

  // A main save file written before the app starts.
  void Write(const std::string& saveId, const std::string& text) {
    HeadlessFileSystem& files = driver_.platform().files;
    const std::string folder = files.PersistentDataPath() + "/SaveFiles";
    ASSERT_TRUE(files.CreateDirectory(folder));
    ASSERT_TRUE(files.WriteFile(folder + "/" + saveId + ".json", text));
  }

  bool Exists(const std::string& path) { return driver_.platform().files.FileExists(path); }

  std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(driver_.platform().files.ReadFile(path, text)) << path;
    return text;
  }

  TestDriver driver_;
};

TEST_F(SaveManagerComponentTest, StartsFirstSurvivesSceneLoadsAndMakesFoldersAtFrameEnd) {
  Write("game_data", R"({"coins":321})");
  LoadScene();

  ASSERT_EQ(Components().size(), 1u);
  SaveManagerComponent* store = Components().front();
  EXPECT_TRUE(store->isSaveManager());
  EXPECT_EQ(SaveManager::Instance(), &store->manager());
  // The value 321 exists only in the file, so the reader seeing it proves that loading finished
  // before the reader's Awake.
  EXPECT_EQ(CoinReader::seen, std::vector<int>{321});
  EXPECT_EQ(store->node()->Parent(), driver_.engine().persistentRoot());
  EXPECT_TRUE(driver_.platform().files.DirectoryExists(SaveManager::SaveFolderPathExtraAndroid));

  // Loading the scene again makes a second copy, which removes itself; the
  // records are not loaded again.
  GameData::Instance().coins = 555;
  LoadScene();
  // One more step lets the pending removal take effect before the components are counted.
  driver_.Step();
  ASSERT_EQ(Components().size(), 1u);
  EXPECT_EQ(Components().front(), store);
  EXPECT_EQ(SaveManager::Instance(), &store->manager());
  EXPECT_EQ(store->manager().saveables.size(), 2u);
  // The file still says 321. The second reader seeing 555 therefore shows that the copy did not
  // load the file over the live record.
  EXPECT_EQ(CoinReader::seen, (std::vector<int>{321, 555}));
}

TEST_F(SaveManagerComponentTest, FoldersAreMadeAtTheEndOfTheFirstFrame) {
  // Instantiating directly runs the set-up without stepping a frame, which makes the moment before
  // the folders exist visible. Loading a scene steps the engine and would hide it.
  Node* node = driver_.engine().Instantiate(
      [](Node* parent) {
        Node* n = parent->CreateChild("SaveManager");
        n->AddBehaviour<SaveManagerComponent>();
        return n;
      },
      driver_.engine().sceneRoot());
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(driver_.platform().files.DirectoryExists(SaveManager::SaveFolderPath));
  driver_.Step();
  EXPECT_TRUE(driver_.platform().files.DirectoryExists(SaveManager::SaveFolderPath));
  EXPECT_TRUE(driver_.platform().files.DirectoryExists(SaveManager::SaveFolderPathExtraAndroid));
}

TEST_F(SaveManagerComponentTest, GoingToTheBackgroundAndQuittingSaveResumingDoesNot) {
  LoadScene();
  const std::string gameFile = SaveManager::MainFilePath("game_data");
  const std::string settingsFile = SaveManager::MainFilePath("firestore_data");
  ASSERT_FALSE(Exists(gameFile));

  GameData::Instance().coins = 777;
  driver_.engine().ApplicationPause(true);
  EXPECT_NE(Read(gameFile).find("\"coins\":777"), std::string::npos);
  EXPECT_TRUE(Exists(settingsFile));
  EXPECT_TRUE(Exists(SaveManager::ExtraFilePath("game_data")));

  // With the file gone, any write on resume would be noticed, because the file would come back.
  driver_.platform().files.DeleteFile(gameFile);
  driver_.engine().ApplicationPause(false);
  EXPECT_FALSE(Exists(gameFile));

  // A new amount, so that only a write made by quitting can satisfy the check.
  GameData::Instance().coins = 778;
  driver_.engine().ApplicationQuit();
  EXPECT_NE(Read(gameFile).find("\"coins\":778"), std::string::npos);
}

struct CoinChangeCase {
  const char* name;
  bool atFrameEnd;  // granted at the end of the frame, as rewards after a callback are
};

TEST_F(SaveManagerComponentTest, ACoinChangeIsWrittenByTheEndOfItsFrame) {
  const std::vector<CoinChangeCase> cases = {{"a button press", false}, {"a granted reward", true}};
  LoadScene();
  driver_.Step();
  const std::string gameFile = SaveManager::MainFilePath("game_data");
  ASSERT_FALSE(Exists(gameFile)) << "nothing changed, nothing written";
  int coins = GameData::Instance().coins;
  for (const CoinChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    coins += 40;
    Engine& engine = Engine::Get();
    if (c.atFrameEnd) {
      engine.Post([&engine, coins] {
        engine.RunAtEndOfFrame([coins] { GameData::Instance().coins = coins; });
      });
    } else {
      engine.Post([coins] { GameData::Instance().coins = coins; });
    }
    driver_.Step();
    EXPECT_NE(Read(gameFile).find("\"coins\":" + std::to_string(coins)), std::string::npos);
    EXPECT_NE(Read(SaveManager::ExtraFilePath("game_data")).find(std::to_string(coins)),
              std::string::npos);
  }
  driver_.platform().files.DeleteFile(gameFile);
  driver_.StepFrames(3);
  EXPECT_FALSE(Exists(gameFile)) << "unchanged coins write nothing";
}

TEST_F(SaveManagerComponentTest, DuplicateWaitingForRemovalWritesNothing) {
  LoadScene();
  SaveManagerComponent* store = Components().front();
  Node* copy = driver_.engine().Instantiate(
      [](Node* parent) {
        Node* n = parent->CreateChild("SaveManager");
        n->AddBehaviour<SaveManagerComponent>();
        return n;
      },
      driver_.engine().sceneRoot());
  auto* duplicate = copy->GetBehaviour<SaveManagerComponent>();
  ASSERT_NE(duplicate, store);
  EXPECT_FALSE(duplicate->isSaveManager());
  // Removal is only requested at this point, so the copy still exists and could receive
  // application events. Its empty list of saveables leaves it nothing to write.
  EXPECT_TRUE(copy->IsDestroyRequested());
  EXPECT_TRUE(duplicate->manager().saveables.empty());

  driver_.Step();
  EXPECT_EQ(Components(), std::vector<SaveManagerComponent*>{store});
  EXPECT_EQ(SaveManager::Instance(), &store->manager());
}

}  // namespace
}  // namespace marbleth
