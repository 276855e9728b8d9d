#include <gtest/gtest.h>

#include "online/GameHelper.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"

namespace marbleth {
namespace {

// Scene 1 makes a helper, as every scene that needs one does.
void HelperScene(Node* root) {
  root->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
}

TEST(GameHelperTest, FirstCopySurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  TestDriver driver;
  driver.engine().RegisterScene(1, HelperScene);
  driver.engine().LoadSceneAsync(1);
  driver.Step();
  GameHelper* first = GameHelper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->node()->Parent(), driver.engine().persistentRoot());
  int ran = 0;
  Utilities::WaitFunction(*first, 0.5, [&] { ++ran; });

  driver.engine().LoadSceneAsync(1);  // makes a second copy
  driver.Step();
  driver.Step();

  EXPECT_EQ(GameHelper::Instance(), first);
  EXPECT_EQ(driver.FindAll("GameHelper").size(), 1u);
  driver.Advance(0.5);
  EXPECT_EQ(ran, 1) << "a routine on the helper outlives the scene";
}

TEST(GameHelperTest, InstanceIsClearedWhenDestroyedOrWhenTheEngineGoes) {
  {
    TestDriver driver;
    Node* n = driver.engine().sceneRoot()->CreateChild("GameHelper");
    n->AddBehaviour<GameHelper>();
    ASSERT_NE(GameHelper::Instance(), nullptr);
    driver.engine().Destroy(n);
    driver.Step();
    EXPECT_EQ(GameHelper::Instance(), nullptr);

    driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    ASSERT_NE(GameHelper::Instance(), nullptr);
  }
  EXPECT_EQ(GameHelper::Instance(), nullptr);
}

}  // namespace
}  // namespace marbleth
