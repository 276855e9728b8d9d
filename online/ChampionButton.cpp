#include "online/ChampionButton.h"

#include <string>

#include "core/LevelsDataBase.h"
#include "online/ChampionQuestions.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

ChampionButton::~ChampionButton() {
  if (Instance == this) Instance = nullptr;
}

void ChampionButton::Awake() {
  Instance = this;
}

void ChampionButton::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ChampionButton::OnEnable() {
  InitButton();
}

// The badge and the enter label exclude each other; exactly one is active after the call when both
// nodes are set.
void ChampionButton::ShowBadge(bool badge) {
  if (starBG) starBG->SetActive(badge);
  if (EnterText) EnterText->SetActive(!badge);
}

void ChampionButton::SetBadgeText(const std::string& text) {
  if (starsToUnlockChampionText && starsToUnlockChampionText->text()) {
    starsToUnlockChampionText->text()->SetText(text);
  }
}

void ChampionButton::MoveProgress(float share) {
  if (!progressFill) return;
  const float width = progressFill->Width();
  // The bar slides instead of being resized: share 0 puts it a full width to the left, share 1 at
  // x = 0. With a width of 200, a share of 0.25 gives x = -150.
  progressFill->SetAnchoredPosition({-(width * (1 - share)), progressFill->anchoredPosition().y});
}

void ChampionButton::InitButton() {
  isNeedToEnterGame = false;
  // The entry shows only off the question screen, which is when a quiz a
  // new day has marked goes (whichever way the player left the question).
  GameHelper::CheckDeleteChampion();
  if (champions_quiz_unlock_enter && champions_quiz_unlock_enter->text()) {
    Languagecontroller::Localize(*champions_quiz_unlock_enter->text(),
                                 Languagecontroller::champions_quiz_unlock_enter);
  }
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const int need = ChampionQuestions::GetStarsAmountToFinish();
  if (db == nullptr || db->stars < need) {
    ShowBadge(true);
    SetBadgeText(Languagecontroller::LocalDigits(need));
    MoveProgress(0);
    return;
  }
  if (!db->championObject || !db->championObject->levelProgress) {
    ShowBadge(false);
    return;
  }
  ShowBadge(true);
  const ChampionObject& quiz = *db->championObject;
  const auto& questions = quiz.levelProgress->levels;
  int done = 0;
  for (const QuestionProgress& question : questions) done += question.isDone ? 1 : 0;
  const int total = static_cast<int>(questions.size());
  MoveProgress(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.f);
  SetBadgeText(Languagecontroller::LocalDigits(std::to_string(quiz.questionSolved) + "/" +
                                               std::to_string(total)));
  if (quiz.questionSolved < total) {
    isNeedToEnterGame = true;
  } else if (quiz.needsToTakePrize) {
    // The last question was just solved: the champion screen pays out.
    Utilities::WaitFrameFunction(*this, [] {
      if (MainMenuController* menu = MainMenuController::instance)
        menu->GoToScreen(Screens::championQuiz);
    });
  }
}

void ChampionButton::ButtonClick() {
  GameHelper* helper = GameHelper::Instance();
  if (helper == nullptr || helper->HasNetworkTime()) {
    Enter();
    return;
  }
  recheck_.Ask(*this, [this] { Enter(); });
}

void ChampionButton::Enter() {
  GameHelper* helper = GameHelper::Instance();
  if (helper == nullptr || !helper->HasNetworkTime()) {
    if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenNoInternetPopUp(nullptr);
    return;
  }
  MainMenuController* menu = MainMenuController::instance;
  if (menu == nullptr) return;
  if (isNeedToEnterGame) {
    menu->isChampionEnter = true;
    menu->GoToScreen(Screens::gamePlay);
    return;
  }
  menu->GoToScreen(Screens::championQuiz);
}

}  // namespace marbleth
