/*
 * Opens the pop-ups that are waiting when the level map comes into view and routes its three entry
 * buttons. The first showing is handled by Start and later ones by OnEnable, with isScreenLoaded
 * telling them apart. The requests are flags kept in other objects; they are reset here so that
 * the next showing does not repeat them.
 */
#include "progression/LevelsScreen.h"

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "online/ChampionButton.h"
#include "online/GameHelper.h"
#include "platform/Node.h"
#include "presentation/SoundController.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

LevelsScreen::~LevelsScreen() {
  // Clears the pointer only if it is still this screen, so a newer one that has registered itself
  // is kept.
  if (Instance == this) Instance = nullptr;
}

void LevelsScreen::Awake() {
  Instance = this;
}

void LevelsScreen::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LevelsScreen::Start() {
  OpenWaitingPopUps();
  // From here on OnEnable does its work; before that it returns at once, so the pop-ups are not
  // requested twice on the first showing.
  isScreenLoaded = true;
  const FireStoreData& settings = FireStoreData::Instance();
  if (championMenu) championMenu->SetActive(settings.championsQuizIsOn);
  if (leaderBoardMenu) leaderBoardMenu->SetActive(settings.leaderboardIsOn);
}

void LevelsScreen::OnEnable() {
  if (!isScreenLoaded) return;
  OpenWaitingPopUps();
  MainMenuController* menu = MainMenuController::instance;
  if (menu && menu->isNewLevelOpen) {
    menu->isNewLevelOpen = false;
    if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenNewLevelOpen();
  }
}

void LevelsScreen::OpenWaitingPopUps() {
  PopUpManager* popUps = PopUpManager::Instance;
  GameHelper* helper = GameHelper::Instance();
  if (helper && helper->isNeedToOpenNotification) {
    if (popUps) popUps->OpenNotificationPopUp();
    helper->isNeedToOpenNotification = false;
  }
  GameData& data = GameData::Instance();
  // The value -1 means that no completed level is waiting.
  if (data.levelCompleted != -1) {
    if (popUps) popUps->OpenLevelCompleted();
    data.levelCompleted = -1;
  }
}

void LevelsScreen::LuckyWheelClick() {
  SoundController::PlaySound("click");
  if (MainMenuController* menu = MainMenuController::instance)
    menu->GoToScreen(Screens::luckyWheel);
}

void LevelsScreen::LeaderBoardClick() {
  SoundController::PlaySound("click");
  if (MainMenuController* menu = MainMenuController::instance) {
    menu->GoToScreen(Screens::leaderBoard);
  }
}

void LevelsScreen::ChampionClick() {
  SoundController::PlaySound("click");
  // An entry with a ChampionButton decides itself what a click does; without one the quiz screen
  // opens directly.
  ChampionButton* entry = championMenu ? championMenu->GetBehaviour<ChampionButton>() : nullptr;
  if (entry) {
    entry->ButtonClick();
    return;
  }
  if (MainMenuController* menu = MainMenuController::instance) {
    menu->GoToScreen(Screens::championQuiz);
  }
}

}  // namespace marbleth
