#include "progression/MainMenuController.h"

#include <utility>

#include "content/GameData.h"
#include "content/SaveManager.h"
#include "core/Gameplay.h"
#include "core/LevelsDataBase.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/PopUp.h"
#include "progression/PopUpChangeLanguage.h"
#include "progression/PopUpManager.h"
#include "rewards/CoinController.h"

namespace marbleth {

MainMenuController::~MainMenuController() {
  if (instance == this) instance = nullptr;
}

void MainMenuController::Awake() {
  if (instance && instance != this && instance->node() && !instance->node()->IsDestroyRequested()) {
    SetEnabled(false);
    Engine::Get().Destroy(node());
    return;
  }
  instance = this;
  // Before any screen starts: the level map may open a reward pop-up at its
  // start, and that reward must not count as one left due.
  PayRewardsLeftDue();
}

void MainMenuController::PayRewardsLeftDue() {
  // Rewards opened in an earlier run (or a scene now gone) and never paid:
  // the plain amount, as declining them would have paid.
  GameData& data = GameData::Instance();
  const int due = data.rewardCoinsDue;
  data.rewardCoinsDue = 0;
  if (due <= 0) return;
  data.coins += due;
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
  UpdateCoins();
}

void MainMenuController::OnDestroy() {
  // A rejected second copy is destroyed too, and must not clear the pointer to the menu that
  // stays.
  if (instance == this) instance = nullptr;
}

void MainMenuController::OnEnable() {
  keyListener_ = Engine::Get().AddKeyListener([this](const KeyEvent& e) { OnKey(e); });
}

void MainMenuController::OnDisable() {
  // The engine may already be gone at shutdown, hence Current with a null check instead of Get.
  if (Engine* engine = Engine::Current()) engine->RemoveKeyListener(keyListener_);
  keyListener_ = 0;
}

void MainMenuController::Start() {
  if (GameHelper* helper = GameHelper::Instance()) helper->isStartSessionMainMenu = true;
  GameData& data = GameData::Instance();
  if (data.isFirstEnter) data.isFirstEnter = false;
  currentScreen = static_cast<int>(Screens::levels);
  lastScreen = currentScreen;
  PopUpChangeLanguage::ReopenAfterLanguageChange();
  // Before the map shows, so that its cells draw the repaired states.
  DefenceFromUnopendLevels();
  // Must follow the repair: a level opened there would otherwise still be taken as the next locked
  // one.
  CheckNextUnlockedLevel();
  for (int i = 0; i < kScreenCount; ++i) {
    if (gameScreens[static_cast<size_t>(i)])
      gameScreens[static_cast<size_t>(i)]->SetActive(i == currentScreen);
  }
  ShowTopBarFor(Screens::levels);
  // The top bar's picture-only buttons, named in words for screen readers.
  if (Node* back = topBarBack ? topBarBack->Find("backButton") : nullptr) {
    back->SetAccessibleName(
        Languagecontroller::Lookup(Languagecontroller::settings_statistics_back_button));
  }
  if (Node* settings = topBarSettings ? topBarSettings->Find("settingsButton") : nullptr) {
    settings->SetAccessibleName(Languagecontroller::Lookup(Languagecontroller::settings_title));
  }
  for (auto& step : onMenuStart) {
    if (step) step();
  }
}

// ---------------------------------------------------------------- levels

void MainMenuController::DefenceFromUnopendLevels() {
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (!db) return;
  for (LevelProgress& level : db->levelProgresses) {
    // With 12 stars, a locked level that needs 10 becomes progress and one that needs 15 stays
    // locked. Levels in other states are not touched.
    if (level.levelState == LevelState::locked && level.starAmount <= db->stars)
      level.levelState = LevelState::progress;
  }
}

void MainMenuController::CheckNextUnlockedLevel() {
  // Cleared first, so null remains when there is no database or no locked level. The result points
  // into the database's vector.
  nextUnlockedLevel = nullptr;
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (!db) return;
  for (LevelProgress& level : db->levelProgresses) {
    if (level.levelState == LevelState::locked) {
      nextUnlockedLevel = &level;
      return;
    }
  }
}

// ---------------------------------------------------------------- screens

void MainMenuController::GoToScreen(Screens screen) {
  if (fadeScreen) {
    fadeScreen->SetActive(true);
    // Blocks touches during the switch; the end of the fade clip turns this off again.
    if (Image* image = fadeScreen->image()) image->SetRaycastTarget(true);
  }
  if (fadeScreenAnimator) fadeScreenAnimator->SetTrigger(kFadeTrigger);
  // Two calls in one frame both record the same lastScreen, since currentScreen changes only in
  // ShowScreenNow.
  lastScreen = currentScreen;
  if (Node* shown = gameScreens[static_cast<size_t>(currentScreen)]) shown->SetActive(false);
  Utilities::WaitFrameFunction(*this, [this, screen] { ShowScreenNow(screen); });
  ShowTopBarFor(screen);
}

void MainMenuController::ShowScreenNow(Screens screen) {
  const int index = static_cast<int>(screen);
  // Two switches in one frame: only the last one's screen stays shown.
  if (currentScreen != index) {
    // For example, calls for celebs and then gamePlay from the map: the first shows celebs, the
    // second hides it again and shows gamePlay. Going to the screen already current only
    // reactivates it.
    if (Node* previous = gameScreens[static_cast<size_t>(currentScreen)])
      previous->SetActive(false);
  }
  if (Node* next = gameScreens[static_cast<size_t>(index)]) next->SetActive(true);
  currentScreen = index;
}

void MainMenuController::ShowTopBarFor(Screens screen) {
  const bool onMap = screen == Screens::levels;
  if (topBarSettings) topBarSettings->SetActive(onMap);
  if (topBarBack) topBarBack->SetActive(!onMap);
}

// ---------------------------------------------------------------- back

void MainMenuController::BackClick() {
  // The list is moved out before it runs, so a listener may add another one, which then waits for
  // the next press. The clear leaves the moved-from vector in a known empty state.
  std::vector<std::function<void()>> listeners = std::move(backClickEvent);
  backClickEvent.clear();
  for (auto& listener : listeners) {
    if (listener) listener();
  }
  switch (screen()) {
    case Screens::gamePlay:
      BackFromQuestion();
      break;
    case Screens::celebs:
      GoToScreen(Screens::levels);
      break;
    default:
      GoToScreen(static_cast<Screens>(lastScreen));
      break;
  }
}

void MainMenuController::BackFromQuestion() {
  if (isChampionEnter) {
    // While the question can still be lost or won, the pop-up decides. isChampionEnter stays set,
    // so a player who stays in the quiz is asked again on the next press.
    if (ChampionQuestionMayQuit()) {
      if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenQuitChampionPopUp();
      return;
    }
    GameHelper::CheckDeleteChampion();
    isChampionEnter = false;
    GoToScreen(Screens::levels);
    return;
  }
  // A completed level or a new one is announced on the level map.
  const bool levelNews = GameData::Instance().levelCompleted != -1 || isNewLevelOpen;
  // Only -1 means that no level was completed, so level index 0 counts as news too.
  GoToScreen(levelNews ? Screens::levels : Screens::celebs);
}

bool MainMenuController::ChampionQuestionMayQuit() const {
  // Without a gameplay instance or a question the result is false, and the champion quiz is left
  // without asking.
  const QuestionProgress* question =
      Gameplay::Instance ? Gameplay::Instance->questionProgress : nullptr;
  return question && !question->isDone && question->lifeNum >= 1;
}

void MainMenuController::OnKey(const KeyEvent& event) {
  if (!event.down || event.key != kBackKey) return;
  if (PopUpManager* popUps = PopUpManager::Instance) {
    if (PopUp* popUp = popUps->VisiblePopUp()) {
      if (popUp->ClosesOnBack()) popUp->ClosePopUp();
      return;
    }
  }
  if (storeScreen && storeScreen->ActiveInHierarchy()) {
    SoundClick();
    CloseStore();
    return;
  }
  if (topBarBack && topBarBack->ActiveInHierarchy()) {
    SoundClick();
    BackClick();
  }
}

// ---------------------------------------------------------------- store and coins

void MainMenuController::OpenStore() {
  if (storeScreen) storeScreen->SetActive(true);
  // Refreshed after the store is active, so that the counters are current when it opens.
  UpdateCoins();
}

void MainMenuController::CloseStore() {
  if (storeScreen) storeScreen->SetActive(false);
}

void MainMenuController::UpdateCoins() {
  CoinController::UpdateAll();
}

void MainMenuController::SoundClick() {
  SoundController::PlaySound("click");
}

}  // namespace marbleth
