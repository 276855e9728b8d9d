// Gameplay: the solve sequence, from booking the solve to the next button.
#include <algorithm>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayServices.h"
#include "online/EventsManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/IRandom.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr int kRatingCycle = 15;  // solves between two rating offers
constexpr const char* kNoThanksTag = "gameplay_no_thanks";

void SetShown(Node* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

int SolvedIn(const LevelProgress& level) {
  return static_cast<int>(std::count_if(level.levels.begin(), level.levels.end(),
                                        [](const QuestionProgress& q) { return q.isDone; }));
}

// Fill drawn by moving the fill left of its bar: -(width x (1 - fill)).
void ShowFill(Node* fill, float amount) {
  if (fill == nullptr) return;
  fill->SetAnchoredPosition(
      {-(fill->Width() * (1.f - std::clamp(amount, 0.f, 1.f))), fill->anchoredPosition().y});
}

}  // namespace

// ------------------------------------------------------------ arithmetic

Gameplay::PresentStep Gameplay::PresentProgress(int questionSolved, int prizeInterval) {
  if (prizeInterval <= 0) return {1, 1, true};
  int c = questionSolved % prizeInterval;
  const bool due = c == 0;
  if (due) c = prizeInterval;
  const auto interval = static_cast<float>(prizeInterval);
  return {static_cast<float>(c - 1) / interval, static_cast<float>(c) / interval, due};
}

int Gameplay::NextUnsolvedIndex(const LevelProgress& level, int start) {
  const int count = static_cast<int>(level.levels.size());
  for (int step = 0; step < count; ++step) {
    const int index = ((start + step) % count + count) % count;
    if (!level.levels[static_cast<size_t>(index)].isDone) return index;
  }
  return -1;
}

float Gameplay::SmoothStep(float u) {
  const float t = std::clamp(u, 0.f, 1.f);
  return 3 * t * t - 2 * t * t * t;
}

std::string Gameplay::StarMilestoneEvent(int stars) {
  const char* event = EventsManager::StarsMilestoneEvent(stars);
  return event != nullptr ? event : "";
}

// --------------------------------------------------------------- booking

void Gameplay::FinishLevel() {
  if (questionProgress == nullptr || levelProgress == nullptr) return;
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (db == nullptr) return;
  GameplayServices::Play("correct");
  AnnounceSolved(questionProgress->answer);
  questionProgress->isDone = true;
  SetShown(imageBlock, true);
  isLastLevel = false;
  claimTaken_ = false;

  levelProgress->doneCount += 1;
  db->questionSolved += 1;
  db->stars += 1;
  db->allTimeStars = db->stars;
  db->weekStars += 1;
  db->monthStars += 1;
  if (isChampionNow) {
    if (db->championObject) db->championObject->questionSolved += 1;
    db->championQuestionSolvedDay += 1;
    GameplayServices::LogEventQuestionFinishChampion(db->championQuestionSolvedDay,
                                                     questionProgress->answer);
    SetShown(toUnlockObject, false);
    if (db->championObject &&
        levelProgress->doneCount == static_cast<int>(levelProgress->levels.size())) {
      db->championObject->needsToTakePrize = true;
    }
  } else {
    BookRegularSolve(*db);
  }

  for (Node* faded : {vipLifeObject, luckyWheelButton, videoButton, keyboardParents}) {
    FadeOutAndHide(faded);
  }
  progressRoutine_ = StartRoutine(ProgressFillUpdate());

  const PresentStep step =
      PresentProgress(db->questionSolved, FireStoreData::Instance().prizeInterval);
  presentDue_ = step.due;
  if (presentDue_) OwePresent();
  // Written at once, present or not: a reload or a closed tab right after
  // the solve must take back neither the star nor the present it opens.
  GameplayServices::SaveData();
  FadeOutAndHide(bottomButtons);
  GameplayServices::RemoveFromHeartNotification(questionProgress->id, questionProgress->topicId);
  const std::string milestone = StarMilestoneEvent(db->stars);
  if (!milestone.empty()) GameplayServices::LogEventWithLanguageParameter(milestone);
  chain_ = StartRoutine(FinishChain());
}

void Gameplay::BookRegularSolve(LevelsDataBase& db) {
  GameData& data = GameData::Instance();
  const int next = NextUnsolvedIndex(*levelProgress, GameplayServices::CurrentCelebIndex());
  if (next >= 0) {
    GameplayServices::SetCurrentCelebIndex(next);
  } else {
    isLastLevel = true;
    data.levelCompleted = levelProgress->levelNum;
    levelProgress->levelState = LevelState::done;
  }
  if (!data.isFinishTutorial) data.isFinishTutorial = true;
  GameplayServices::LogEventQuestionFinish(db.questionSolved, questionProgress->answer);
  LevelProgress* locked = GameplayServices::NextUnlockedLevel();
  if (locked != nullptr && db.stars >= locked->starAmount) {
    GameplayServices::SetNewLevelOpen();
    locked->levelState = LevelState::progress;
  }
  ShowNextLevelLine(db);
}

void Gameplay::ShowNextLevelLine(const LevelsDataBase& db) {
  const LevelProgress* locked = GameplayServices::NextUnlockedLevel();
  if (locked == nullptr || locked->starAmount == db.stars) {
    SetShown(toUnlockObject, false);
    return;
  }
  SetShown(toUnlockObject, true);
  if (textAmountToOpen != nullptr) {
    GameplayServices::Localize(*textAmountToOpen, "next_level_prompt",
                               GameplayServices::Suffix(" ", locked->levelNum));
    textAmountToOpen->SetText(GameplayServices::FixRTLNumbers(textAmountToOpen->text()));
    // Right-to-left languages read the text before the star count.
    const int language = GameData::Instance().currentLanguage;
    const bool rtl = language == 8 || language == 9;
    if (rtl) {
      textAmountToOpen->node()->SetAsFirstSibling();
    } else {
      textAmountToOpen->node()->SetAsLastSibling();
    }
  }
  if (starAmountToOpen != nullptr) {
    starAmountToOpen->SetText(
        Languagecontroller::LocalDigits(std::max(0, locked->starAmount - db.stars)));
  }
}

void Gameplay::FadeOutAndHide(Node* node) {
  if (node == nullptr || !node->ActiveSelf()) return;
  if (CanvasGroup* group = node->canvasGroup()) {
    Utilities::FadeOut(*this, *group, kFadeSeconds, kFadeSeconds, true);
  } else {
    node->SetActive(false);
  }
}

void Gameplay::OwePresent() {
  const auto& prize = FireStoreData::Instance().prizeAmount;
  const int low = prize.count("min") != 0 ? prize.at("min") : 0;
  const int high = std::max(low, prize.count("max") != 0 ? prize.at("max") : low);
  IRandom* random = Platform::Get().random;
  coinsAnountPresent = random != nullptr ? random->Range(low, high + 1) : low;
  GameData::Instance().rewardCoinsDue += coinsAnountPresent;
}

// -------------------------------------------------------------- sequence

Routine Gameplay::ProgressFillUpdate() {
  const int done = SolvedIn(*levelProgress);
  const int total = static_cast<int>(levelProgress->levels.size());
  const auto start = static_cast<float>(done - 1);
  const auto end = static_cast<float>(done);
  for (float elapsed = 0; elapsed < 1.f; elapsed += Engine::Get().deltaTime()) {
    ShowLevelProgress(start + (end - start) * SmoothStep(elapsed), total);
    co_await NextFrame{};
  }
  ShowLevelProgress(end, total);
}

Routine Gameplay::FinishChain() {
  co_await WaitForSeconds{0.3};
  // FinishLevel1: the glow and the star.
  SetShown(celebImageShine, true);
  GameplayServices::StarAnimation(finishLevelTransform, 1);
  SetShown(imageToSkip, true);
  co_await WaitForSeconds{1.5};
  // FinishLevel2, FinishLevel3: the present bar.
  SetShown(celebImageShine, false);
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const PresentStep step = PresentProgress(db != nullptr ? db->questionSolved : 0,
                                           FireStoreData::Instance().prizeInterval);
  co_await FillPresentBar(step.from, step.to);
  SetShown(shareLink, true);
  if (!presentDue_) {
    NextClickUI();
    co_return;
  }
  SetShown(presentShine, true);
  co_await WaitForSeconds{1.0};
  co_await PresentOpening();
}

Routine Gameplay::FillPresentBar(float from, float to) {
  SetShown(present, true);
  ShowPresentFill(from);
  co_await WaitForSeconds{0.3};
  for (float elapsed = 0; elapsed < 1.f; elapsed += Engine::Get().deltaTime()) {
    ShowPresentFill(from + (to - from) * SmoothStep(elapsed));
    co_await NextFrame{};
  }
  ShowPresentFill(to);
}

void Gameplay::ShowPresentFill(float fill) {
  ShowFill(presentFill, fill);
}

Routine Gameplay::PresentOpening() {
  // PresentProgressFull
  FadeOutAndHide(present);
  SetShown(imageDark, true);
  co_await WaitForSeconds{0.7};
  // PresentAnimStart
  SetShown(presentAnim, true);
  co_await WaitForSeconds{1.9};
  // PresentAnimFinish
  SetShown(coin, true);
  if (coinAmount != nullptr)
    coinAmount->SetText(Languagecontroller::LocalDigits(coinsAnountPresent));
  SetShown(presentAnim, false);
  SetShown(presentShine, false);
  co_await WaitForSeconds{0.6};
  // ClaimUI
  FadeOutAndHide(imageDark);
  SetShown(claim, true);
  co_await WaitForSeconds{0.28};
  if (coin != nullptr && coinAnimPos != nullptr) coin->SetParent(coinAnimPos);
  co_await WaitForSeconds{0.3};
  // ClaimButton
  SetShown(claimButtons, true);
  co_await WaitForSeconds{0.3};
  ClaimButtonsUI();
}

void Gameplay::ClaimButtonsUI() {
  GameplayServices::RemoveBackClick(kNoThanksTag);
  GameplayServices::AddBackClick(kNoThanksTag, [this] { NoThanksClick(); });
  SetShown(imageToSkip, false);
  SetShown(imageBlock, false);
  decline_.Stop();
  decline_ = Utilities::WaitFunction(*this, 1.0, [this] { SetShown(noThanksButton, true); });
}

// ------------------------------------------------------------- claiming

void Gameplay::NoThanksClick() {
  GameplayServices::RemoveBackClick(kNoThanksTag);
  GetCoinsClaim(coinsAnountPresent);
}

void Gameplay::ClaimClick(Node* button) {
  GameplayServices::RemoveBackClick(kNoThanksTag);
  NodeHandle self = node()->Handle();
  GameplayServices::ShowRewardedAd(
      [this, self] {
        if (self) OnUserEarnReward();
      },
      [this, self] {
        // No video to multiply it: the present is paid as it stands.
        if (self) NoThanksClick();
      });
  if (button != nullptr && button->button() != nullptr) {
    Utilities::DisableButtonAfterClick(*button->button());
  }
}

void Gameplay::OnUserEarnReward() {
  // Granted after the video network's callback has returned.
  Utilities::WaitFrameFunction(*this, [this] {
    GameplayServices::LogEventRewardedFinish("gameplay");
    GetCoinsClaim(coinsAnountPresent * FireStoreData::Instance().multiplePrize);
  });
}

void Gameplay::GetCoinsClaim(int amount) {
  // One present pays once, however the decline button and a late video
  // reward come in.
  if (claimTaken_) return;
  claimTaken_ = true;
  SettlePresent();
  GameData::Instance().coins += amount;
  GameplayServices::Animation(coin, amount);
  GameplayServices::Play("reward");
  if (claimButton != nullptr && claimButtons != nullptr && claimButton->Parent() != claimButtons) {
    claimButton->SetParent(claimButtons);
  }
  for (Node* hidden : {coin, claim, claimButtons, noThanksButton}) SetShown(hidden, false);
  decline_.Stop();
  chain_ = Utilities::WaitFunction(*this, 1.0, [this] { NextClickUI(); });
}

void Gameplay::PayPresentLeftBehind() {
  // The solve is saved before the present opens, so leaving before its claim
  // (back, Escape, another screen) would lose it for good: leaving declines
  // it and pays the plain amount.
  if (presentDue_ && !claimTaken_) {
    claimTaken_ = true;
    SettlePresent();
    GameData::Instance().coins += coinsAnountPresent;
    GameplayServices::UpdateCoins();
  }
  presentDue_ = false;
}

void Gameplay::SettlePresent() const {
  // Taken off with the coins paid, so that no save holds the present both
  // paid and owed.
  int& due = GameData::Instance().rewardCoinsDue;
  due = std::max(0, due - coinsAnountPresent);
}

// ----------------------------------------------------------------- ending

void Gameplay::NextClickUI() {
  SetShown(imageToSkip, false);
  SetShown(imageBlock, false);
  SetShown(next, true);
  FitNextLevelLine();
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const GameData& data = GameData::Instance();
  const int questions = FireStoreData::Instance().ratingDialogQuestions;
  if (db == nullptr || data.isRateUs || db->questionSolved < questions) return;
  if ((db->questionSolved - questions) % kRatingCycle == 0) GameplayServices::OpenRateUs(2.5f);
  if (presentDue_ && GameplayServices::CanOpenRateUsGamePlay()) {
    Utilities::WaitFunction(*this, 0.5, [this] {
      SetShown(rateUsNext, true);
      GameplayServices::RateUsTextsLocalize();
    });
  }
}

void Gameplay::FitNextLevelLine() {
  // The engine does not measure text: the line shrinks from 70 to fit the
  // widest it may be.
  if (textAmountToOpen == nullptr) return;
  textAmountToOpen->SetFontSizeMax(kNextLineFontSize);
  textAmountToOpen->SetFontSize(kNextLineFontSize);
  textAmountToOpen->SetAutoSize(true);
  Node* line = textAmountToOpen->node();
  if (line->Width() > textAmountToOpenMaxWidth) {
    line->SetSizeDelta({textAmountToOpenMaxWidth, line->sizeDelta().y});
  }
}

void Gameplay::SkipAnimationButton() {
  SetShown(imageToSkip, false);
  SetShown(celebImageShine, false);
  chain_.Stop();
  progressRoutine_.Stop();
  SetShown(shareLink, true);
  if (levelProgress != nullptr) {
    ShowLevelProgress(static_cast<float>(SolvedIn(*levelProgress)),
                      static_cast<int>(levelProgress->levels.size()));
  }
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const PresentStep step = PresentProgress(db != nullptr ? db->questionSolved : 0,
                                           FireStoreData::Instance().prizeInterval);
  if (!presentDue_) {
    SetShown(present, true);
    ShowPresentFill(step.to);
    NextClickUI();
    return;
  }
  SetShown(coin, true);
  if (coinAmount != nullptr)
    coinAmount->SetText(Languagecontroller::LocalDigits(coinsAnountPresent));
  if (coin != nullptr && coinAnimPos != nullptr) coin->SetParent(coinAnimPos);
  for (Node* hidden : {presentAnim, presentShine, present, imageDark}) SetShown(hidden, false);
  SetShown(claim, true);
  SetShown(claimButtons, true);
  ClaimButtonsUI();
}

void Gameplay::NextClick() {
  GameplayServices::Play("click");
  if (isChampionNow) {
    if (levelProgress != nullptr &&
        levelProgress->doneCount >= static_cast<int>(levelProgress->levels.size())) {
      GameplayServices::SetChampionEnter(false);
      GameplayServices::GoToScreen(GameplayServices::kLevels);
    } else {
      GameplayServices::GoToScreen(GameplayServices::kGamePlay);
    }
    return;
  }
  if (GameplayServices::IsNewLevelOpen() || GameData::Instance().levelCompleted != -1) {
    GameplayServices::GoToScreen(GameplayServices::kLevels);
  } else {
    GameplayServices::GoToScreen(GameplayServices::kGamePlay);
  }
}

void Gameplay::LuckyWheelClick() {
  GameplayServices::Play("click");
  GameplayServices::GoToScreen(GameplayServices::kLuckyWheel);
}

}  // namespace marbleth
