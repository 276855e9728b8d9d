#pragma once

namespace marbleth {

class Node;

// The looks of the settings pop-up and of the pop-ups it leads to, each
// registered under its pop-up id: "settings", "statistics", "reset_game",
// "languages" and "change_language".
//
// Names in the settings look: "PopUpSettings" (root), "soundButton",
// "musicButton", "vibrationButton" (each with "<x>Icon" and "<x>Switch",
// whose child "<x>SwitchKnob" shows the side), "highContrastButton" (with
// "highContrastText"), "chooseLanguageButton", "chooseCountryButton",
// "statisticsButton", "resetGameButton", "rateUsButton", "termsButton",
// "privacyButton", "versionButton" (with "versionText").
class PopUpSettingsView {
 public:
  static constexpr const char* kTemplate = "settings";

  // Registers all five looks; an id that has a look already keeps it.
  static void RegisterTemplates();
  static Node* Build(Node* parent);
};

}  // namespace marbleth
