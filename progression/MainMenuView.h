#pragma once
#include <string>

namespace marbleth {

class Node;

// The main-menu scene: the long-lived services it needs (if the run has
// none yet), the main canvas with the header (settings or back button, the
// star and coin counters), the screen container with one slot per screen,
// the store overlay, the pop-up layer and the fade overlay above all.
// Builds MainMenuController and PopUpManager on the scene's root node and
// fills their fields.
//
// A screen slot ("levelsScreen", "celebsScreen", "gamePlayScreen",
// "luckyWheelScreen", "leaderBoardScreen", "championQuizScreen") holds the
// screen's template when one is registered under the screen's name
// ("levels", "celebs", "gamePlay", ...), otherwise a titled placeholder.
//
// Other names: "mainCanvas", "header", "topBarSettings" with
// "settingsButton", "topBarBack" with "backButton", "coinsCounter" with
// "coinText" and "coinIcon" (the coin target), "starsCounter" with
// "starText" and "starIcon", "screens", "storeScreen" with "storeClose",
// "popUpParent", "fadeScreen".
class MainMenuView {
 public:
  static constexpr const char* kFlyingCoinTemplate = "flyingCoin";
  static constexpr const char* kFlyingStarTemplate = "flyingStar";
  static constexpr float kFadeSeconds = 0.25f;
  // The pop-up layer's sorting order (the fade overlay's is one above).
  static constexpr int kPopUpSortingOrder = 1000;

  // Registers the pop-up and flying-picture templates.
  static void RegisterTemplates();
  // The scene-2 builder.
  static void BuildScene(Node* sceneRoot);
  // The slot name of a screen ("levelsScreen") and its template name ("levels").
  static std::string ScreenTemplateName(int screen);
  static std::string ScreenSlotName(int screen);
};

}  // namespace marbleth
