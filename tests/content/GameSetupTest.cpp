#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/GameSetup.h"
#include "content/SaveManager.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

void CollectNames(Node* node, std::multiset<std::string>& names) {
  names.insert(node->Name());
  for (const auto& child : node->Children()) CollectNames(child.get(), names);
}

// Every registered look builds on its own, and a screen's own element names
// are unique within it, so that lookups by name find the intended node.
TEST(GameSetupTest, EveryTemplateBuildsWithUniqueScreenNames) {
  TestDriver driver;
  GameSetup::RegisterScenes();
  std::vector<std::string> templates = driver.engine().templates().Names();
  ASSERT_FALSE(templates.empty());
  for (const std::string& name : templates) {
    SCOPED_TRACE(name);
    Node* built = driver.engine().Instantiate(name, driver.engine().sceneRoot());
    ASSERT_NE(built, nullptr);
    std::multiset<std::string> names;
    CollectNames(built, names);
    for (const std::string& n : names) {
      if (names.count(n) > 1) {
        ADD_FAILURE() << "name " << n << " appears " << names.count(n) << " times";
      }
    }
    driver.engine().Destroy(built);
    driver.Step();
  }
  // Screens read the player record when they show; the next test starts
  // with none, as a run does.
  GameData::ResetForTests();
  FireStoreData::ResetForTests();
}

TEST(GameSetupTest, TheLoaderSceneStartsTheSaveStoreWhichSavesWhenThePageIsHidden) {
  TestDriver driver;
  GameSetup::Boot();
  driver.StepFrames(3);
  ASSERT_NE(SaveManager::Instance(), nullptr);
  driver.engine().ApplicationPause(true);
  std::string text;
  EXPECT_TRUE(driver.platform().files.ReadFile(SaveManager::MainFilePath("game_data"), text));
}

}  // namespace
}  // namespace marbleth
