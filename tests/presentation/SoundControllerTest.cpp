/*
 * Checks which clip the sound controller sends to the recording audio for a given id. Sounds are
 * asked for through the static PlaySound or through Play on the controller itself. The controller
 * registers itself as a static instance under the persistent root, so the tests also cover a
 * second copy and the time after its destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameData.h"
#include "platform/headless/TestDriver.h"
#include "presentation/SoundController.h"

namespace marbleth {
namespace {

class SoundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    sound = driver.engine()
                .sceneRoot()
                ->CreateChild("SoundController")
                ->AddBehaviour<SoundController>();
  }
  void TearDown() override { GameData::ResetForTests(); }

  std::vector<std::string>& effects() { return driver.platform().audio.effects; }

  TestDriver driver;
  SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, EveryGameSoundIdPlaysItsClip) {
  const std::vector<std::string> ids = {"click",   "reward", "reward_anim",        "star",
                                        "correct", "error",  "social_media_reward"};
  for (const std::string& id : ids) SoundController::PlaySound(id);
  // The default clip names equal their ids, so one list serves as both input and expected output.
  EXPECT_EQ(effects(), ids);
}

TEST_F(SoundControllerTest, UnknownIdsAndSoundOffAreSilent) {
  sound->Play("fanfare");
  // Ids are matched by case: "Click" finds nothing although "click" exists.
  sound->Play("Click");
  EXPECT_TRUE(effects().empty());
  GameData::Instance().isSoundOn = false;
  sound->Play("click");
  EXPECT_TRUE(effects().empty());
  // The switch is read at each Play, so turning it on again works at once, and the muted request
  // is not played late.
  GameData::Instance().isSoundOn = true;
  sound->Play("click");
  EXPECT_EQ(effects().size(), 1u);
}

TEST_F(SoundControllerTest, TheFirstEntryOfAnIdWins) {
  // The default "click" entry stays in the list behind this one, so the id is there twice and the
  // front entry decides.
  sound->sounds.insert(sound->sounds.begin(), SoundInfo{"click", "soft_click"});
  sound->Play("click");
  EXPECT_EQ(effects(), std::vector<std::string>{"soft_click"});
}

TEST_F(SoundControllerTest, OneControllerForTheRun) {
  EXPECT_EQ(sound->node()->Parent(), driver.engine().persistentRoot());
  driver.engine().sceneRoot()->CreateChild("SoundController")->AddBehaviour<SoundController>();
  driver.Step();
  EXPECT_EQ(SoundController::instance, sound);
  EXPECT_EQ(driver.FindAll("SoundController").size(), 1u);
  driver.engine().Destroy(sound->node());
  driver.Step();
  // Destroying the controller must clear the static pointer, or PlaySound below would reach a dead
  // object.
  EXPECT_EQ(SoundController::instance, nullptr);
  SoundController::PlaySound("click");  // nothing to play it: no effect, no crash
  EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace marbleth
