/*
 * Goes through the settings pop-up as a player would, starting with the button in the top bar.
 * Switches are checked in three places that must agree: the value in GameData, the saved record
 * and the position of the knob. Entries that lead to another pop-up put it in the queue and close
 * settings. The push token source is a static hook, so the fixture clears it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SaveJson.h"
#include "presentation/MusicBackround.h"
#include "presentation/SoundController.h"
#include "progression/PopUpLanguages.h"
#include "progression/PopUpSettings.h"
#include "rewards/PopUpRateUs.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

class PopUpSettingsTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    PopUpSettings::fetchPushToken = nullptr;
    LoadMenu();
  }
  void TearDown() override {
    // The hook outlives the test object. The token test stores a lambda that refers to its local
    // variables, which would dangle if it were still installed later.
    PopUpSettings::fetchPushToken = nullptr;
    MainMenuFixture::TearDown();
  }

  // Gives null when the button takes no tap, for example because something covers it. Effects are
  // cleared after the opening, so the list then holds only sounds made by the test's own taps.
  PopUpSettings* Open() {
    if (!driver.Tap("settingsButton")) return nullptr;
    driver.Advance(0.25);
    effects().clear();
    Node* root = driver.Find("PopUpSettings");
    return root ? root->GetBehaviour<PopUpSettings>() : nullptr;
  }

  std::vector<std::string>& effects() { return driver.platform().audio.effects; }
  // Builds the record anew on each call, so it shows what would be written at that moment.
  std::string RecordText() { return SaveJson::ConvertToJsonString(*GameData::Instance().Save()); }
  // A plain text search, so the argument has to match the JSON exactly, with the quotes around the
  // key and no space after the colon.
  bool Saved(const std::string& keyAndValue) {
    return RecordText().find(keyAndValue) != std::string::npos;
  }
  Node* Title() { return driver.Find("PopUpSettings")->FindDeep("title"); }
  // The knob is the first child of its track. Its x is measured from the anchor: above 0 the
  // switch shows on, below 0 it shows off.
  float KnobX(const std::string& track) {
    return driver.Find(track)->Child(0)->anchoredPosition().x;
  }
};

TEST_F(PopUpSettingsTest, OpensFromTheTopBarWithEveryEntryLocalized) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Title()->text()->text(), "SETTINGS");
  const std::vector<std::pair<std::string, std::string>> texts = {
      // Two entries a player must tell apart, in every language.
      {"chooseLanguageButtonText", "INTERFACE LANGUAGE"},
      {"chooseCountryButtonText", "PUZZLE LANGUAGE"},
      {"statisticsButtonText", "STATISTICS"},
      {"resetGameButtonText", "RESET GAME"},
      {"rateUsButtonText", "RATE US"},
      {"termsButtonText", "TERMS OF USE"},
      {"privacyButtonText", "PRIVACY POLICY"},
      {"highContrastText", "HIGH CONTRAST"},
      {"versionText", "V1.0.0"},
  };
  for (const auto& [name, text] : texts) EXPECT_EQ(driver.TextOf(name), text) << name;
  for (const char* track : {"soundSwitch", "musicSwitch", "vibrationSwitch"}) {
    EXPECT_GT(KnobX(track), 0) << track << " shows on";
  }
  EXPECT_LT(KnobX("highContrastSwitch"), 0) << "high contrast starts off";
}

TEST_F(PopUpSettingsTest, InHebrewTheTitleIsRightToLeft) {
  // The menu was already loaded in SetUp, so the pop-up must read the language when it opens.
  GameData::Instance().currentLanguage = 8;
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Title()->text()->rightToLeft());
  EXPECT_EQ(Title()->text()->text(),
            Languagecontroller::Lookup(Languagecontroller::settings_title, 8));
}

TEST_F(PopUpSettingsTest, SoundSwitchClicksOnlyWhileSoundIsOn) {
  PopUpSettings* settings = Open();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(driver.Tap("soundButton"));
  // Sound is still on when the click plays. If the value were switched first, the click would be
  // muted and the list empty.
  EXPECT_EQ(effects(), std::vector<std::string>{"click"}) << "the click comes before the switch";
  EXPECT_FALSE(GameData::Instance().isSoundOn);
  EXPECT_TRUE(Saved("\"is_sound_on\":false")) << RecordText();
  EXPECT_LT(KnobX("soundSwitch"), 0);
  EXPECT_EQ(driver.Find("soundSwitch")->image()->color(), settings->OffButton);
  // The icon's text only has to contain the glyph, so other markup around it does not matter.
  EXPECT_NE(driver.TextOf("soundIcon").find(settings->soundOff), std::string::npos);

  // A direct call that bypasses the pop-up, to show that the stored value really mutes effects and
  // does not just move the knob.
  SoundController::PlaySound("reward");
  EXPECT_EQ(effects().size(), 1u) << "no effect plays with sound off";

  ASSERT_TRUE(driver.Tap("soundButton"));
  // The click is tried while sound is still off, so the count stays at the 1 from the first tap.
  EXPECT_EQ(effects().size(), 1u) << "turning sound on makes no click";
  EXPECT_TRUE(GameData::Instance().isSoundOn);
  EXPECT_GT(KnobX("soundSwitch"), 0);
  EXPECT_EQ(driver.Find("soundSwitch")->image()->color(), settings->onButton);
  EXPECT_NE(driver.TextOf("soundIcon").find(settings->soundOn), std::string::npos);
}

TEST_F(PopUpSettingsTest, MusicSwitchFadesTheMusicOutAndBackIn) {
  RecordingAudio& audio = driver.platform().audio;
  // The music needs some time to get going, and the fade out can only be tested on music that
  // plays.
  driver.Advance(3);
  ASSERT_TRUE(audio.musicPlaying);
  ASSERT_NE(Open(), nullptr);

  ASSERT_TRUE(driver.Tap("musicButton"));
  EXPECT_EQ(effects(), std::vector<std::string>{"click"});
  EXPECT_FALSE(GameData::Instance().isMusicOn);
  EXPECT_TRUE(Saved("\"is_music_on\":false"));
  EXPECT_TRUE(MusicBackround::instance->isFadingOut());
  EXPECT_TRUE(audio.musicPlaying) << "it fades rather than cuts";
  // The extra 0.1 seconds carry the clock safely past the end of the fade.
  driver.Advance(MusicBackround::instance->fadeTime + 0.1);
  EXPECT_FALSE(audio.musicPlaying);

  ASSERT_TRUE(driver.Tap("musicButton"));
  // Still 1: only switching the music off made a click, the same rule as for the sound switch.
  EXPECT_EQ(effects().size(), 1u);
  EXPECT_TRUE(GameData::Instance().isMusicOn);
  // Playback starts again right away at the tap, and the volume then rises while isFadingIn is
  // true.
  EXPECT_TRUE(audio.musicPlaying);
  EXPECT_TRUE(MusicBackround::instance->isFadingIn());
}

TEST_F(PopUpSettingsTest, VibrationAndHighContrastFlipWithAClickAndStayInTheRecord) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(driver.Tap("vibrationButton"));
  ASSERT_TRUE(driver.Tap("highContrastButton"));
  // One click per tap, although one switch goes from on to off and the other from off to on.
  EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click"}));
  EXPECT_FALSE(GameData::Instance().isVibrationOn);
  EXPECT_TRUE(GameData::Instance().highContrast);
  EXPECT_TRUE(Saved("\"is_vibration_on\":false"));
  EXPECT_TRUE(Saved("\"high_contrast\":true"));
  EXPECT_LT(KnobX("vibrationSwitch"), 0);
  EXPECT_GT(KnobX("highContrastSwitch"), 0);

  // A new settings pop-up shows what the record holds.
  driver.Find("PopUpSettings")->GetBehaviour<PopUpSettings>()->ClosePopUp();
  driver.Advance(0.3);
  // The new knobs are built from the stored values, so this fails if a tap had only moved the old
  // knobs.
  ASSERT_NE(Open(), nullptr);
  EXPECT_LT(KnobX("vibrationSwitch"), 0);
  EXPECT_GT(KnobX("highContrastSwitch"), 0);
}

// Each entry queues its pop-up, which shows at once while settings hides.
TEST_F(PopUpSettingsTest, EntriesOpenTheirPopUpWhileSettingsHides) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"statisticsButton", "PopUpStatistics"},
      {"resetGameButton", "PopUpResetGame"},
      {"chooseLanguageButton", "PopUpChangeLanguage"},
      {"chooseCountryButton", "PopUpLanguages"},
  };
  // All entries run on the same menu, so each pass has to leave the queue empty for the next one.
  for (const auto& [button, popUp] : entries) {
    SCOPED_TRACE(button);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(driver.Tap(button));
    Node* next = driver.Find(popUp);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
    EXPECT_TRUE(driver.Find("PopUpSettings")->GetBehaviour<PopUpSettings>()->isClosing());
    // Settings no longer counts once it is closing, so only the new pop-up is left in the counter.
    EXPECT_EQ(popUps->openPopUpsCounter, 1);
    driver.Advance(0.3);
    EXPECT_EQ(driver.Find("PopUpSettings"), nullptr);
    // Closed through the base class, which works for all four kinds of pop-up in the table.
    next->GetBehaviour<PopUp>()->ClosePopUp();
    driver.Advance(0.3);
    EXPECT_EQ(popUps->openPopUpsCounter, 0);
  }
}

TEST_F(PopUpSettingsTest, TheContentLanguageEntryOpensTheLanguagesPopUpAsFromSettings) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(driver.Tap("chooseCountryButton"));
  // The fields are read directly after the tap, before any time passes, so they must be set by the
  // entry itself and not later.
  auto* languages = driver.Find("PopUpLanguages")->GetBehaviour<PopUpLanguages>();
  EXPECT_TRUE(languages->isFromSettings);
  EXPECT_TRUE(languages->canClosePopUp);
  driver.Advance(0.3);
  EXPECT_TRUE(driver.IsShown("languagesExitButton"));
  // The tap comes after the 0.3 seconds in which settings disappears, so it reaches the languages
  // pop-up and not what is left of settings.
  driver.TapAt(Backdrop());
  EXPECT_TRUE(languages->isClosing()) << "from settings a tap outside leaves it";
}

TEST_F(PopUpSettingsTest, TheRatingEntryOpensTheRatingPopUpWithItsExitAtOnce) {
  GameData::Instance().isRateUs = true;  // settings offer it even after a rating
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(driver.Tap("rateUsButton"));
  driver.Advance(0.3);
  EXPECT_EQ(driver.Find("PopUpSettings"), nullptr);
  // The cast also proves that the visible pop-up is the rating one, since it gives null for any
  // other type.
  auto* rateUs = dynamic_cast<PopUpRateUs*>(popUps->VisiblePopUp());
  ASSERT_NE(rateUs, nullptr);
  // With a delay of 0 the exit does not have to be waited for, so both ways out are visible after
  // the short opening.
  EXPECT_FLOAT_EQ(rateUs->secToExitApear, 0.f);
  EXPECT_TRUE(driver.IsShown("exitButton"));
  EXPECT_TRUE(driver.IsShown("notThanksButton"));
}

TEST_F(PopUpSettingsTest, LegalPagesClickAndTheVersionCopiesThePushToken) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(driver.Tap("termsButton"));
  ASSERT_TRUE(driver.Tap("privacyButton"));
  EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click"}));
  // The pages are handed to the platform's opener in the order of the taps, each of them once.
  EXPECT_EQ(
      driver.platform().urlOpener.opened,
      (std::vector<std::string>{"http://marbleth.test/terms", "http://marbleth.test/privacy"}));

  ASSERT_TRUE(driver.Tap("versionButton"));
  EXPECT_EQ(driver.platform().clipboard.text, "") << "no token source: nothing";
  std::string token;
  // The source calls back at once. It captures token by reference, so the assignments below change
  // what it delivers without installing it again.
  PopUpSettings::fetchPushToken = [&](std::function<void(const std::string&)> done) {
    done(token);
  };
  ASSERT_TRUE(driver.Tap("versionButton"));
  // The clipboard was empty before too, so this shows that nothing was copied, while the next tap
  // with a real token shows that the same path does copy.
  EXPECT_EQ(driver.platform().clipboard.text, "") << "an empty token is not copied";
  token = "push-token-1";
  ASSERT_TRUE(driver.Tap("versionButton"));
  EXPECT_EQ(driver.platform().clipboard.text, "push-token-1");
  EXPECT_TRUE(driver.IsShown("PopUpSettings")) << "the legal pages and the version keep it open";
}

}  // namespace
}  // namespace marbleth
