/*
 * Runs the settings pop-up: switches, links and rows that lead to other pop-ups. Start fills in
 * the texts, draws the switches from GameData and then wires each button to a method. A switch
 * method changes its flag in GameData and redraws its own row from that flag, so the picture
 * follows the stored value. Rows that lead to another pop-up open it first and then close this
 * one, while the two document links leave the settings open.
 */
#include "progression/PopUpSettings.h"

#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/Letter.h"
#include "online/PopUpTransfer.h"
#include "platform/IClipboard.h"
#include "platform/IDevice.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "presentation/MusicBackround.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/PopUpLanguages.h"
#include "progression/PopUpManager.h"

namespace marbleth {

namespace {

// Icons are text elements whose whole content is one sprite tag, so changing the picture means
// replacing the text. The name is inserted as it is and must not contain a quote.
void SetIcon(Node* icon, const std::string& sprite) {
  if (icon && icon->text()) icon->text()->SetText("<sprite name=\"" + sprite + "\">");
}

PopUpManager* Manager() {
  return PopUpManager::Instance;
}

}  // namespace

void PopUpSettings::Start() {
  PopUp::Start();
  LocalizeTexts();
  if (version && version->text()) {
    std::string label = "V";
    // An app version of 2.1 gives V2.1; without a device service the label is just V.
    if (const IDevice* device = Platform::Get().device) label += device->AppVersion();
    version->text()->SetText(label);
  }
  ShowSwitches();
  Wire(soundButton, &PopUpSettings::SoundSwitch);
  Wire(musicButton, &PopUpSettings::MusicSwitch);
  Wire(vibrationButton, &PopUpSettings::VibrationSwitch);
  Wire(highContrastButton, &PopUpSettings::HighContrastSwitch);
  Wire(chooseLanguageButton, &PopUpSettings::ChooseLanguage);
  Wire(chooseCountry, &PopUpSettings::ChooseCountry);
  Wire(statisticsButton, &PopUpSettings::OpenStatistics);
  Wire(resetGameButton, &PopUpSettings::OpenResetGame);
  Wire(rateUsButton, &PopUpSettings::OpenRateUs);
  Wire(termsButton, &PopUpSettings::OpenTermsOfUse);
  Wire(privacyButton, &PopUpSettings::OpenPrivacyPolicy);
  Wire(versionButton, &PopUpSettings::VersionClick);
  Wire(moveProgressButton, &PopUpSettings::OpenMoveProgress);
  Wire(haveCodeButton, &PopUpSettings::OpenHaveCode);
}

void PopUpSettings::LocalizeTexts() {
  Languagecontroller::Localize(settings_title, Languagecontroller::settings_title);
  Languagecontroller::Localize(settings_reset_game, Languagecontroller::settings_reset_game);
  Languagecontroller::Localize(settings_statistics, Languagecontroller::settings_statistics);
  Languagecontroller::Localize(settings_privacy_policy,
                               Languagecontroller::settings_privacy_policy);
  Languagecontroller::Localize(settings_terms_of_use, Languagecontroller::settings_terms_of_use);
  // Distinct labels: the puzzles' language and the interface's.
  Languagecontroller::Localize(chooseCountryText, Languagecontroller::settings_content_language);
  Languagecontroller::Localize(choose_language_title,
                               Languagecontroller::settings_interface_language);
  Languagecontroller::Localize(rate_us, Languagecontroller::rate_us_settings);
  Languagecontroller::Localize(highContrastText, Languagecontroller::settings_high_contrast);
  Languagecontroller::Localize(moveProgressText, Languagecontroller::transfer_move_title);
  Languagecontroller::Localize(haveCodeText, Languagecontroller::transfer_have_code_title);
}

// Takes a pointer to a member function, so one helper serves all rows; the action must take no
// arguments and return nothing. A row whose button is missing stays unwired and the others still
// work.
void PopUpSettings::Wire(Node* button, void (PopUpSettings::*action)()) {
  if (button && button->button())
    button->button()->AddListener([this, action] { (this->*action)(); });
}

void PopUpSettings::ShowSwitches() {
  const GameData& data = GameData::Instance();
  ShowSwitch(soundImage, soundIconImage, data.isSoundOn, soundOn, soundOff);
  ShowSwitch(musicImage, musicIconImage, data.isMusicOn, musicOn, musicOff);
  ShowSwitch(vibrationImage, vibrationIconImage, data.isVibrationOn, vibrationOn, vibrationOff);
  ShowSwitch(highContrastImage, highContrastIconImage, data.highContrast, highContrastOn,
             highContrastOff);
}

void PopUpSettings::ShowSwitch(Node* track, Node* icon, bool on, const std::string& onIcon,
                               const std::string& offIcon) {
  // Track and icon are handled separately, so a row may have just one of them.
  if (track) {
    if (Image* face = track->image()) face->SetColor(on ? onButton : OffButton);
    // The knob is taken to be the track's first child, so a child placed before it would be moved
    // instead.
    if (Node* knob = track->ChildCount() > 0 ? track->Child(0) : nullptr) {
      // A track 160 wide with a knob of 64 gives (160 - 64) / 2 - 8 = 40, so the knob sits at 40
      // or -40 from the centre and stays 8 short of the track's end.
      const float x = (track->sizeDelta().x - knob->sizeDelta().x) / 2 - 8;
      knob->SetAnchoredPosition({on ? x : -x, 0});
    }
  }
  SetIcon(icon, on ? onIcon : offIcon);
}

// ---------------------------------------------------------------- switches

void PopUpSettings::SoundSwitch() {
  GameData& data = GameData::Instance();
  if (data.isSoundOn) {
    // The click first: once sound is off it would not play.
    SoundController::PlaySound("click");
    data.isSoundOn = false;
  } else {
    // No click: it would sound before the switch is on.
    data.isSoundOn = true;
  }
  ShowSwitch(soundImage, soundIconImage, data.isSoundOn, soundOn, soundOff);
}

void PopUpSettings::MusicSwitch() {
  GameData& data = GameData::Instance();
  // The flag changes before the music object is called, so anything reading it during that call
  // sees the new value. If there is no music object, only the setting changes.
  if (data.isMusicOn) {
    SoundController::PlaySound("click");
    data.isMusicOn = false;
    if (MusicBackround::instance) MusicBackround::instance->StopMusic();
  } else {
    data.isMusicOn = true;
    if (MusicBackround::instance) MusicBackround::instance->PlayMusic();
  }
  ShowSwitch(musicImage, musicIconImage, data.isMusicOn, musicOn, musicOff);
}

void PopUpSettings::VibrationSwitch() {
  // The click depends on the sound setting and not on vibration, so it can come before the flip in
  // both directions.
  SoundController::PlaySound("click");
  GameData& data = GameData::Instance();
  data.isVibrationOn = !data.isVibrationOn;
  ShowSwitch(vibrationImage, vibrationIconImage, data.isVibrationOn, vibrationOn, vibrationOff);
}

void PopUpSettings::HighContrastSwitch() {
  SoundController::PlaySound("click");
  GameData& data = GameData::Instance();
  data.highContrast = !data.highContrast;
  ShowSwitch(highContrastImage, highContrastIconImage, data.highContrast, highContrastOn,
             highContrastOff);
  // Keys and tiles already on screen take the new colours at once.
  if (Gameplay* screen = Gameplay::Instance) {
    // This must come after the flip, or the keys would be refreshed with the old setting. The list
    // can hold empty entries, hence the null test.
    for (Letter* key : screen->keyboardObjects) {
      if (key != nullptr) key->RefreshState();
    }
  }
}

// ---------------------------------------------------------------- other pop-ups

void PopUpSettings::ChooseLanguage() {
  // The new pop-up is opened while this one still counts as open, so the manager creates it hidden
  // and shows it once this one reports its close. Closing first could bring the count to 0 and
  // raise popUpQueueEmpty although another pop-up is about to come.
  if (PopUpManager* manager = Manager()) manager->OpenChangeLanguagePopUp();
  ClosePopUp();
}

void PopUpSettings::ChooseCountry() {
  if (PopUpManager* manager = Manager()) {
    if (PopUp* popUp = manager->OpenLanguagesPopup()) {
      // These fields can be set after creation because the pop-up is still waiting behind the
      // settings and has not started. When it cannot be created, the settings close all the same.
      popUp->canClosePopUp = true;
      // The opener returns the base type, so a cast is needed to reach isFromSettings; for another
      // kind of pop-up it yields null and the flag is left out.
      if (auto* languages = dynamic_cast<PopUpLanguages*>(popUp)) languages->isFromSettings = true;
    }
  }
  ClosePopUp();
}

void PopUpSettings::OpenStatistics() {
  if (PopUpManager* manager = Manager()) manager->OpenStatisticsPopup();
  ClosePopUp();
}

void PopUpSettings::OpenResetGame() {
  if (PopUpManager* manager = Manager()) manager->OpenResetGamePopup();
  ClosePopUp();
}

void PopUpSettings::OpenRateUs() {
  // The 0 is passed on as secToExitApear, the pop-up's delay setting.
  if (PopUpManager* manager = Manager()) manager->OpenRateUs(0);
  ClosePopUp();
}

void PopUpSettings::OpenTermsOfUse() {
  SoundController::PlaySound("click");
  Utilities::OpenTermOfUse();
}

void PopUpSettings::OpenPrivacyPolicy() {
  SoundController::PlaySound("click");
  Utilities::OpenPrivacyPolicy();
}

void PopUpSettings::VersionClick() {
  // Without a fetchPushToken function a tap on the version does nothing.
  if (!fetchPushToken) return;
  // The callback captures nothing, so it does not depend on this pop-up still existing when the
  // token arrives. An empty token leaves the clipboard as it was.
  fetchPushToken([](const std::string& token) {
    if (token.empty()) return;
    if (IClipboard* clipboard = Platform::Get().clipboard) clipboard->SetText(token);
  });
}

void PopUpSettings::OpenMoveProgress() {
  // The transfer pop-up is given this pop-up's parent, not this node, which goes away on closing.
  // It is opened directly rather than through one of the manager's openers.
  PopUpTransfer::Open(node()->Parent(), PopUpTransfer::Mode::ShowCode);
  ClosePopUp();
}

void PopUpSettings::OpenHaveCode() {
  // Differs from OpenMoveProgress only in the mode: here the player enters a code instead of being
  // shown one.
  PopUpTransfer::Open(node()->Parent(), PopUpTransfer::Mode::EnterCode);
  ClosePopUp();
}

}  // namespace marbleth
