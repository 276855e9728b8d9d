#include "progression/PopUpResetGame.h"

#include "content/GameData.h"
#include "content/SceneController.h"
#include "core/GameConsts.h"
#include "core/LevelsDataBase.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "rewards/NotificationController.h"

namespace marbleth {

namespace {

void ResetQuestion(QuestionProgress& question) {
  // Its hearts are full again: a pending "hearts refilled" notice would
  // announce a refill that no longer comes.
  if (question.lifeNum < GameConsts::LIFE_NUM_VIP) {
    NotificationController::RemoveFromHeartNotification(question.id, question.topicId);
  }
  question.isDone = false;
  question.word.reset();
  question.wordColorState.reset();
  question.letters.reset();
  question.lettersColorState.reset();
  question.lifeNum = GameConsts::LIFE_NUM_VIP;
}

}  // namespace

void PopUpResetGame::Start() {
  PopUp::Start();
  Languagecontroller::Localize(title, Languagecontroller::settings_reset_game);
  Languagecontroller::Localize(description, Languagecontroller::settings_reset_game_description);
  Languagecontroller::Localize(resetButtonText,
                               Languagecontroller::settings_reset_game_reset_button);
  Languagecontroller::Localize(noButtonText, Languagecontroller::settings_reset_game_no_button);
  if (resetButton && resetButton->button())
    resetButton->button()->AddListener([this] { ResetButton(); });
  if (noButton && noButton->button()) noButton->button()->AddListener([this] { NoButton(); });
}

void PopUpResetGame::ResetDataBase(LevelsDataBase& db) {
  db.stars = 0;
  db.questionSolved = 0;
  db.allTimeStars = 0;
  db.weekStars = 0;
  db.monthStars = 0;
  GameData& data = GameData::Instance();
  // These fields belong to the player and not to one database, so they are cleared whichever
  // database is being reset.
  data.isFacebookPrizeCollect = false;
  data.isInstagramPrizeCollect = false;
  data.isTikTokPrizeCollect = false;
  data.levelCompleted = -1;
  for (LevelProgress& level : db.levelProgresses) {
    level.doneCount = 0;
    // For a normal, a VIP and a normal level, the loop gives locked, progress, locked; the line
    // after it then turns the first into progress.
    level.levelState = level.isVip ? LevelState::progress : LevelState::locked;
    for (QuestionProgress& question : level.levels) ResetQuestion(question);
  }
  // This has to follow the loop, which would lock a normal first level again. The test is needed
  // because front() on an empty vector is undefined.
  if (!db.levelProgresses.empty()) db.levelProgresses.front().levelState = LevelState::progress;
}

void PopUpResetGame::ResetButton() {
  if (isClosing()) return;
  SoundController::PlaySound("click");
  // With no current database nothing is wiped, but the restart still happens.
  if (LevelsDataBase* db = Utilities::GetCurrentDataBase()) ResetDataBase(*db);
  // The scene change takes the pop-up away; until then nothing on it works.
  TouchDisable();
  // The static load serves as the fallback when no controller instance exists.
  if (SceneController::instance) {
    SceneController::instance->LoadLoader();
  } else {
    SceneController::LoadScene(SceneController::kLoaderScene);
  }
}

void PopUpResetGame::NoButton() {
  ClosePopUp();
}

}  // namespace marbleth
