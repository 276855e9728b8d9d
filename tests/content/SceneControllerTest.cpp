/*
 * Tests scene changes on a headless engine with three tiny scenes, of which scene 0 builds the
 * controller. The fixture loads scene 0 and steps two frames, since the load is asynchronous and
 * the tests need the controller's static instance in place. The tests then drive that instance,
 * advance the driver's clock and check the active scene and the fader.
 */
#include <gtest/gtest.h>

#include "content/SceneController.h"
#include "platform/CanvasGroup.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

class SceneControllerTest : public ::testing::Test {
 protected:
  SceneControllerTest() {
    for (int i = 0; i < 3; ++i) {
      driver.engine().RegisterScene(i, [i](Node* scene) {
        // Scenes 1 and 2 bring no controller, so one found after a change must have outlived scene
        // 0.
        if (i == 0) SceneController::Build(scene);
        scene->CreateChild("Scene" + std::to_string(i));
      });
    }
    driver.engine().LoadSceneAsync(0);
    driver.StepFrames(2);
  }

  float FaderAlpha() { return driver.Find("Fader")->canvasGroup()->alpha(); }

  TestDriver driver;
};

TEST_F(SceneControllerTest, LoadFadesOutLoadsBehindTheFaderAndFadesIn) {
  ASSERT_NE(SceneController::instance, nullptr);
  EXPECT_FALSE(driver.IsShown("Fader"));
  SceneController::instance->LoadMainMenu();
  EXPECT_TRUE(driver.IsShown("Fader"));
  EXPECT_EQ(driver.Find("Fader")->sortingOrder(), 10000);

  driver.Advance(SceneController::kFadeSeconds / 2);
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 0) << "still fading out";
  EXPECT_GT(FaderAlpha(), 0.3f);
  // Waiting stops as soon as scene 2 is active, so the alpha is read before the fade-in has gone
  // far.
  ASSERT_TRUE(driver.StepUntil([&] { return driver.engine().scenes().activeIndex() == 2; }, 1.0));
  EXPECT_GT(FaderAlpha(), 0.8f) << "the new scene appears behind the fader";
  EXPECT_NE(driver.Find("Scene2"), nullptr);
  EXPECT_EQ(driver.Find("Scene0"), nullptr);
  ASSERT_NE(SceneController::instance, nullptr) << "survives the scene change";

  driver.Advance(SceneController::kFadeSeconds + 0.1);
  EXPECT_FALSE(driver.IsShown("Fader"));
  EXPECT_EQ(SceneController::instance->faderSceneIndex, 2);
}

TEST_F(SceneControllerTest, WithoutTheFaderTheSceneLoadsAtOnce) {
  SceneController::instance->activeFader = false;
  SceneController::instance->LoadLoader();
  driver.StepFrames(2);
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 1);
  EXPECT_FALSE(driver.IsShown("Fader"));
}

TEST_F(SceneControllerTest, ASecondCopyRemovesItself) {
  SceneController* first = SceneController::instance;
  // Built while the first one is alive; the frames give the extra copy time to go before the
  // count.
  SceneController::Build(driver.engine().sceneRoot());
  driver.StepFrames(2);
  EXPECT_EQ(SceneController::instance, first);
  EXPECT_EQ(driver.FindAll("SceneController").size(), 1u);
}

}  // namespace
}  // namespace marbleth
