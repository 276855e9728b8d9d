#pragma once
#include <functional>
#include <string>

#include "platform/Math.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "settings" pop-up: the sound, music, vibration and high-contrast
// switches, and the ways to the interface language ("change_language"), the
// content language ("languages", from settings), statistics, reset, rating
// the legal pages, and moving the progress to another device ("Move my
// progress") or from one ("I have a code"). A pop-up opened from here is queued first and shows
// as soon as settings starts to close.
//
// A switch shows its state by the track's face (onButton / OffButton), the
// knob's side and the icon (the "on" or "off" picture), never by colour
// alone. Every change goes straight into the player record, which the save
// store writes when the app goes to the background or quits.
class PopUpSettings : public PopUp {
 public:
  // The device's push registration token, for the version label (it copies
  // a non-empty token to the clipboard). Set by the push side; unset, the
  // label does nothing.
  using TokenFetch = std::function<void(std::function<void(const std::string& token)>)>;
  static inline TokenFetch fetchPushToken;

  // The switch faces and icon pictures (emoji sprite names).
  Color onButton;
  Color OffButton;
  std::string soundOn, soundOff, musicOn, musicOff, vibrationOn, vibrationOff;
  std::string highContrastOn, highContrastOff;
  // The switch tracks (each with its knob as first child) and their icons.
  Node* soundImage = nullptr;
  Node* musicImage = nullptr;
  Node* vibrationImage = nullptr;
  Node* highContrastImage = nullptr;
  Node* soundIconImage = nullptr;
  Node* musicIconImage = nullptr;
  Node* vibrationIconImage = nullptr;
  Node* highContrastIconImage = nullptr;
  // The content-database entry.
  Node* chooseCountry = nullptr;
  // Texts.
  Node* settings_title = nullptr;
  Node* settings_reset_game = nullptr;
  Node* settings_statistics = nullptr;
  Node* settings_privacy_policy = nullptr;
  Node* settings_terms_of_use = nullptr;
  Node* chooseCountryText = nullptr;
  Node* choose_language_title = nullptr;
  Node* rate_us = nullptr;
  Node* version = nullptr;
  Node* highContrastText = nullptr;
  Node* moveProgressText = nullptr;
  Node* haveCodeText = nullptr;
  // Buttons.
  Node* soundButton = nullptr;
  Node* musicButton = nullptr;
  Node* vibrationButton = nullptr;
  Node* highContrastButton = nullptr;
  Node* chooseLanguageButton = nullptr;
  Node* statisticsButton = nullptr;
  Node* resetGameButton = nullptr;
  Node* rateUsButton = nullptr;
  Node* termsButton = nullptr;
  Node* privacyButton = nullptr;
  Node* versionButton = nullptr;
  // Moving the progress to or from another device (PopUpTransfer).
  Node* moveProgressButton = nullptr;
  Node* haveCodeButton = nullptr;

  void Start() override;

  // The entries, as their buttons call them.
  void SoundSwitch();
  void MusicSwitch();
  void VibrationSwitch();
  void HighContrastSwitch();
  void ChooseLanguage();
  void ChooseCountry();
  void OpenStatistics();
  void OpenResetGame();
  void OpenRateUs();
  void OpenTermsOfUse();
  void OpenPrivacyPolicy();
  void VersionClick();
  // Settings closes and the transfer pop-up opens in its place.
  void OpenMoveProgress();
  void OpenHaveCode();

 private:
  void LocalizeTexts();
  void Wire(Node* button, void (PopUpSettings::*action)());
  void ShowSwitches();
  void ShowSwitch(Node* track, Node* icon, bool on, const std::string& onIcon,
                  const std::string& offIcon);
};

}  // namespace marbleth
