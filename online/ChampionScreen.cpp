#include "online/ChampionScreen.h"

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/LevelsDataBase.h"
#include "online/ChampionButton.h"
#include "online/ChampionQuestions.h"
#include "online/GameHelper.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"
#include "rewards/AdsManager.h"
#include "rewards/CountdownText.h"

namespace marbleth {

namespace {

constexpr int64_t kDaySeconds = 86400;

using LC = Languagecontroller;

void PutNumber(Node* node, const LanguageTexts& key, int amount) {
  if (node && node->text()) LC::LocalizeWithNumberMiddle(*node->text(), key, "", amount);
}

void Tint(Node* node, Color colour) {
  if (node && node->image()) node->image()->SetColor(colour);
}

}  // namespace

// Clears Instance only while it still points here: if a newer screen has already run Awake, the
// end of the older one must not unregister it.
ChampionScreen::~ChampionScreen() {
  if (Instance == this) Instance = nullptr;
}

void ChampionScreen::Awake() {
  Instance = this;
}

void ChampionScreen::OnDestroy() {
  StopListening();
  if (Instance == this) Instance = nullptr;
}

void ChampionScreen::OnEnable() {
  Tint(safeAreaTop, kTopShown);
  isTimerOn = false;
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const int need = ChampionQuestions::GetStarsAmountToFinish();
  if (db == nullptr || db->stars < need) {
    ShowView(lockScreen);
    if (starsToUnlockChampionText && starsToUnlockChampionText->text()) {
      starsToUnlockChampionText->text()->SetText(Languagecontroller::LocalDigits(need));
    }
  } else if (db->championObject && !HandOutPrize(*db)) {
    ShowView(doneScreen);
    TakeInternetTime();
    if (timeListener_ == 0) {
      if (GameHelper* helper = GameHelper::Instance()) {
        timeListener_ = helper->takeInternetTime.Add([this] { TakeInternetTime(); });
      }
    }
  } else {
    ShowView(enterScreen);
  }
  if (buyAmontText && buyAmontText->text()) {
    buyAmontText->text()->SetText(Languagecontroller::LocalDigits(
        FireStoreData::Instance().championsQuizExtraQuestionsPrice));
  }
  LocalizeTexts();
}

bool ChampionScreen::HandOutPrize(LevelsDataBase& db) {
  ChampionObject& quiz = *db.championObject;
  // The prize of a finished quiz is handed out once; a quiz a video paid
  // for has none.
  if (quiz.needsToTakePrize) {
    quiz.needsToTakePrize = false;
    if (quiz.isFromVideo) {
      quiz.isFromVideo = false;
    } else if (PopUpManager* popUps = PopUpManager::Instance) {
      popUps->OpenLevelCompleted();
    }
  }
  // A quiz of a day that has ended (it was finished across midnight) goes
  // once it owes nothing, so the new day offers its own.
  GameHelper::CheckDeleteChampion();
  return !db.championObject;
}

void ChampionScreen::OnDisable() {
  Tint(safeAreaTop, kTopHidden);
  isTimerOn = false;
  StopListening();
}

void ChampionScreen::StopListening() {
  // An id of 0 means not subscribed, which makes a second call, such as OnDestroy after OnDisable,
  // do nothing.
  if (timeListener_ == 0) return;
  if (GameHelper* helper = GameHelper::Instance()) helper->takeInternetTime.Remove(timeListener_);
  timeListener_ = 0;
}

void ChampionScreen::ShowView(Node* view) {
  for (Node* each : {lockScreen, enterScreen, doneScreen}) {
    if (each) each->SetActive(each == view);
  }
}

// Runs on each showing and fills all three views, hidden ones included, so the numbers follow the
// current remote settings.
void ChampionScreen::LocalizeTexts() {
  const FireStoreData& settings = FireStoreData::Instance();
  LC::Localize(champions_quiz_title, LC::champions_quiz_title);
  LC::Localize(champions_quiz_locked_description, LC::champions_quiz_locked_description);
  LC::Localize(champions_quiz_locked_info, LC::champions_quiz_locked_info);
  LC::Localize(champions_quiz_locked_button, LC::champions_quiz_locked_button);
  PutNumber(champions_quiz_unlock_description, LC::champions_quiz_unlock_description,
            settings.championsQuizQuestionsAmount);
  LC::Localize(champions_quiz_unlock_enter, LC::champions_quiz_unlock_enter);
  LC::Localize(champions_quiz_complete_description, LC::champions_quiz_complete_description);
  PutNumber(champions_quiz_complete_info, LC::champions_quiz_complete_info,
            settings.championsQuizExtraQuestionsAmount);
  LC::Localize(champions_quiz_complete_or_watch_video, LC::champions_quiz_complete_or_watch_video);
  LC::Localize(watchVideoButton, LC::watch_video_button);
}

// ---------------------------------------------------------------- countdown

void ChampionScreen::TakeInternetTime() {
  GameHelper* helper = GameHelper::Instance();
  // Stopping the timer also keeps Update from overwriting the placeholder or reaching DayOver with
  // an old endDay.
  if (helper == nullptr || !helper->HasNetworkTime()) {
    isTimerOn = false;
    if (timer && timer->text()) timer->text()->SetText("--:--:--");
    return;
  }
  currentTime = helper->NetworkNowUnixSeconds();
  // At currentTime 262800, three days and one hour, sinceMidnight is 3600 and endDay 345600,
  // leaving 82800 seconds. Exactly at midnight the remainder is 0 and a whole day is left. C++
  // gives a negative remainder for a negative time, hence the correction.
  int64_t sinceMidnight = currentTime % kDaySeconds;
  if (sinceMidnight < 0) sinceMidnight += kDaySeconds;
  endDay = currentTime - sinceMidnight + kDaySeconds;
  oneSec = 0;
  WriteTimer();
  isTimerOn = true;  // called only while the done view shows
}

void ChampionScreen::WriteTimer() {
  if (timer && timer->text()) {
    timer->text()->SetText(
        Languagecontroller::LocalDigits(CountdownText::Format(endDay - currentTime)));
  }
}

void ChampionScreen::Update(float dt) {
  if (!isTimerOn) return;
  oneSec += dt;
  if (oneSec < 1) return;
  currentTime += 1;
  // With one second left, the tick brings the difference to 0 and DayOver runs instead of a last
  // write.
  if (endDay - currentTime > 0) {
    WriteTimer();
    oneSec = 0;
    return;
  }
  DayOver();
}

void ChampionScreen::DayOver() {
  isTimerOn = false;
  if (MainMenuController* menu = MainMenuController::instance) menu->BackClick();
  // The record goes before InitButton runs, so the entry button is set up with no quiz left from
  // the ended day.
  if (LevelsDataBase* db = Utilities::GetCurrentDataBase()) db->championObject.reset();
  if (ChampionButton* entry = ChampionButton::Instance) entry->InitButton();
}

// ---------------------------------------------------------------- buttons

void ChampionScreen::EnterClick() {
  SoundController::PlaySound("click");
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  // The day's free quiz: only while none is recorded (one a UTC day).
  if (db == nullptr || db->championObject || !ChampionQuestions::IsOpen()) return;
  ChampionQuestions::StartQuiz(FireStoreData::Instance().championsQuizQuestionsAmount, false);
}

void ChampionScreen::BuyButton() {
  GameData& data = GameData::Instance();
  const int price = FireStoreData::Instance().championsQuizExtraQuestionsPrice;
  MainMenuController* menu = MainMenuController::instance;
  // Coins equal to the price are enough: at a price of 100, a player with 100 goes on and ends
  // with 0, while 99 opens the store.
  if (data.coins < price) {
    SoundController::PlaySound("click");
    if (menu) menu->OpenStore();
    return;
  }
  SoundController::PlaySound("social_media_reward");
  data.coins -= price;
  data.totalCoinsSpend += price;
  if (menu) menu->UpdateCoins();
  // Unlike EnterClick there is no test for a recorded quiz: this button belongs to the done view,
  // where one exists, and StartQuiz replaces it.
  ChampionQuestions::StartQuiz(FireStoreData::Instance().championsQuizExtraQuestionsAmount, false);
}

void ChampionScreen::Video(Button& button) {
  SoundController::PlaySound("click");
  // The callbacks hold a handle instead of this, because the screen may be destroyed while the ad
  // plays; each one checks the handle before using the screen.
  BehaviourHandle self = Handle();
  AdsManager::ShowRewardedAd(
      [self] {
        // Started after the video network's callback has returned.
        if (auto* screen = static_cast<ChampionScreen*>(self.Get())) {
          Utilities::WaitFrameFunction(*screen, [screen] { screen->OnUserEarnReward(); });
        }
      },
      [self] {
        if (auto* screen = static_cast<ChampionScreen*>(self.Get())) screen->OnRewardedAdsFail();
      });
  Utilities::DisableButtonAfterClick(button);
}

void ChampionScreen::OnUserEarnReward() {
  // The true flag is what later makes OnEnable drop the waiting prize without opening the pop-up.
  ChampionQuestions::StartQuiz(1, true);
}

void ChampionScreen::KeepPlayingClick() {
  SoundController::PlaySound("click");
  if (MainMenuController* menu = MainMenuController::instance) menu->BackClick();
}

}  // namespace marbleth
