#include <gtest/gtest.h>

#include "content/GameData.h"
#include "online/GameHelper.h"
#include "platform/headless/TestDriver.h"
#include "presentation/MusicBackround.h"

namespace marbleth {
namespace {

class MusicBackroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    // An empty hook is the starting state; a test that wants one installs it after Make.
    MusicBackround::isAdvertShowing = nullptr;
    helper = driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
  }
  void TearDown() override {
    GameData::ResetForTests();
    // The advert test installs a lambda that captures a local by reference, so the static must be
    // emptied once that local is gone.
    MusicBackround::isAdvertShowing = nullptr;
  }

  // Kept out of SetUp so that a test can change GameData before the player exists. With these
  // values a full fade takes 1 s: 0.5 of volume at 1 / 2 a second.
  MusicBackround* Make() {
    music = MusicBackround::Ensure(driver.engine().sceneRoot());
    music->fadeTime = 2;
    music->maxVolume = 0.5f;
    return music;
  }

  RecordingAudio& audio() { return driver.platform().audio; }

  TestDriver driver;
  GameHelper* helper = nullptr;
  MusicBackround* music = nullptr;
};

TEST_F(MusicBackroundTest, StartsWithMusicOnAndFadesInToMaxVolume) {
  Make();
  driver.Step();
  EXPECT_TRUE(audio().musicPlaying);
  EXPECT_EQ(audio().music, "music");
  EXPECT_GT(audio().musicVolume, 0.f);
  // One frame at 0.5 a second has to stay under 0.05, which rules out a jump straight to full
  // volume.
  EXPECT_LT(audio().musicVolume, 0.05f);
  // The volume climbs at 1 / fadeTime a second: half way up after 0.5 s.
  driver.Advance(0.5);
  EXPECT_NEAR(audio().musicVolume, 0.25f, 0.02f);
  EXPECT_TRUE(music->isFadingIn());
  driver.Advance(0.6);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f) << "it stops at maxVolume, never above";
  EXPECT_FALSE(music->isFadingIn());
}

TEST_F(MusicBackroundTest, StaysSilentWhenMusicIsOffAtStart) {
  // Set before Make, because the player decides at its start whether to play.
  GameData::Instance().isMusicOn = false;
  Make();
  driver.Advance(1.0);
  EXPECT_FALSE(audio().musicPlaying);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(MusicBackroundTest, StopDuringTheFadeInFadesOutFromWhereItIsThenStops) {
  Make();
  driver.Advance(0.5);
  ASSERT_TRUE(music->isFadingIn());
  const float reached = audio().musicVolume;
  ASSERT_NEAR(reached, 0.25f, 0.02f);
  music->StopMusic();
  EXPECT_FALSE(music->isFadingIn());
  // Frame by frame the player never hears it louder than when it was stopped.
  float heard = reached;
  for (int frame = 0; frame < 20; ++frame) {
    driver.Step();
    EXPECT_LE(audio().musicVolume, heard) << "frame " << frame;
    heard = audio().musicVolume;
  }
  EXPECT_TRUE(audio().musicPlaying) << "still audible while it fades";
  driver.Advance(0.4);
  EXPECT_FALSE(audio().musicPlaying) << "0.25 at 0.5 a second is silent within half a second";
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f);

  // On again while fading out: the fade-out stops and it rises from 0.
  music->PlayMusic();
  driver.Advance(0.3);
  music->StopMusic();
  driver.Advance(0.2);
  music->PlayMusic();
  EXPECT_FALSE(music->isFadingOut());
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f);
  driver.Advance(2.1);
  EXPECT_TRUE(audio().musicPlaying);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
}

TEST_F(MusicBackroundTest, OnePlayerForTheRun) {
  Make();
  EXPECT_EQ(music->node()->Parent(), driver.engine().persistentRoot());
  MusicBackround* again = MusicBackround::Ensure(driver.engine().sceneRoot());
  EXPECT_EQ(again, music);
  // Adds a second player by hand, without Ensure; after the next step the first must still be the
  // instance and the sole node of that name.
  driver.engine().sceneRoot()->CreateChild("MusicBackround")->AddBehaviour<MusicBackround>();
  driver.Step();
  EXPECT_EQ(MusicBackround::instance, music);
  EXPECT_EQ(driver.FindAll("MusicBackround").size(), 1u);
  EXPECT_TRUE(audio().musicPlaying) << "the copy that went away did not stop the music";
}

// The headless player has no hold of its own: a held track is silenced and
// goes on in time.
TEST_F(MusicBackroundTest, TheBackgroundHoldsTheMusicOnlyOnceTheMainMenuHasStarted) {
  Make();
  // Well past the 1 s fade-in, so a volume of 0 below can come just from the hold.
  driver.Advance(2.5);
  driver.engine().ApplicationPause(true);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f) << "before the main menu the pause rule is off";
  driver.engine().ApplicationPause(false);
  driver.Step();

  helper->isStartSessionMainMenu = true;
  driver.engine().ApplicationPause(true);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f);
  EXPECT_TRUE(audio().musicPlaying) << "held, not stopped";
  EXPECT_TRUE(music->isHeld());
  driver.engine().ApplicationPause(false);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f) << "it goes on at the end of the frame";
  driver.Step();
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
  EXPECT_FALSE(music->isHeld());

  // With music off nothing is held or let go.
  GameData::Instance().isMusicOn = false;
  music->StopMusic();
  driver.Advance(2.5);
  ASSERT_FALSE(audio().musicPlaying);
  driver.engine().ApplicationPause(true);
  EXPECT_FALSE(music->isHeld());
  driver.engine().ApplicationPause(false);
  driver.Step();
  EXPECT_FALSE(audio().musicPlaying);
}

TEST_F(MusicBackroundTest, AFadeDuringAHoldStaysSilentUntilTheHoldEnds) {
  Make();
  driver.Step();
  helper->isStartSessionMainMenu = true;
  // The hold begins one frame into the fade, with most of the rise still to come.
  driver.engine().ApplicationPause(true);
  driver.Advance(0.5);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f);
  EXPECT_NEAR(music->volume(), 0.25f, 0.02f) << "the fade goes on in time";
  driver.engine().ApplicationPause(false);
  driver.Step();
  // The output picks up the volume the hidden fade has reached by now, a little over 0.25, instead
  // of starting again from 0.
  EXPECT_NEAR(audio().musicVolume, 0.26f, 0.02f);
}

TEST_F(MusicBackroundTest, AnAdvertHoldsTheMusicUntilItCloses) {
  Make();
  driver.Advance(2.5);
  bool advertOnScreen = true;
  helper->isStartSessionMainMenu = true;
  helper->pauseFromAds = true;
  driver.Step();
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f) << "without the ad side's hook the flag alone holds it";

  // The app comes back from the video: the flag clears and the music goes on.
  driver.engine().ApplicationPause(true);
  driver.engine().ApplicationPause(false);
  driver.Step();
  driver.Step();
  EXPECT_FALSE(helper->pauseFromAds);
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);

  // With the hook, the close of the advert ends the hold even though the
  // flag stays until the next resume.
  MusicBackround::isAdvertShowing = [&] { return advertOnScreen; };
  helper->pauseFromAds = true;
  driver.Step();
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.f);
  // No pause or resume happens here, so the hook's answer alone lets the music go on.
  advertOnScreen = false;
  driver.Step();
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
  EXPECT_TRUE(helper->pauseFromAds);
  EXPECT_TRUE(audio().musicPlaying);
}

}  // namespace
}  // namespace marbleth
