#include "core/LifeTimerController.h"

#include <cstdio>

#include "content/FireStoreData.h"
#include "core/Gameplay.h"
#include "core/GameplayServices.h"
#include "core/PopUpOutOfHearts.h"
#include "core/QuestionProgress.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

// The heart due at `moment` counts too, hence the + 1. With 3 hearts, moment 1000, interval 600
// and now 2300, k is 2, so the result is 6 hearts and a next moment of 2800.
LifeTimerController::Refill LifeTimerController::HeartsDue(int hearts, int64_t moment, int64_t now,
                                                           int64_t interval) {
  if (now < moment) return {hearts, moment};
  // Keeps the division below from dividing by zero.
  const int64_t step = interval > 0 ? interval : 1;
  const int64_t k = (now - moment) / step;
  // Summed in 64 bits so that a very long absence cannot overflow before the cap is applied.
  const int64_t total = hearts + k + 1;
  if (total >= GameConsts::LIFE_NUM_VIP) return {GameConsts::LIFE_NUM_VIP, 0};
  return {static_cast<int>(total), moment + (k + 1) * step};
}

std::string LifeTimerController::FormatTime(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const auto minutes = static_cast<int>((seconds / 60) % 60);
  const auto rest = static_cast<int>(seconds % 60);
  char text[32];
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
  } else {
    // A refill interval set to an hour or more keeps its hours.
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  minutes, rest);
  }
  return text;
}

void LifeTimerController::Awake() {
  listener_ = GameplayServices::AddTakeInternetTime([this] {
    // Only for the question on screen: a record of an earlier visit may be
    // gone since.
    if (IsActiveAndEnabled()) TakeInternetTime();
  });
}

void LifeTimerController::OnDisable() {
  isTimerOn = false;
}

void LifeTimerController::OnDestroy() {
  GameplayServices::RemoveTakeInternetTime(listener_);
}

QuestionProgress* LifeTimerController::Question() {
  return Gameplay::Instance != nullptr ? Gameplay::Instance->questionProgress : nullptr;
}

void LifeTimerController::StartLifeTimer() {
  TakeInternetTime();
}

void LifeTimerController::TakeInternetTime() {
  QuestionProgress* q = Question();
  if (q == nullptr) return;
  Gameplay& screen = *Gameplay::Instance;
  if (timer != nullptr) timer->SetRightToLeft(false);
  lifeNum = GameConsts::LIFE_NUM_VIP;
  if (q->lifeNum >= lifeNum) {
    q->timeNextLifeURL = 0;
    q->timeNextLifeLocal = 0;
    screen.UpdateChampionHearts();
    return;
  }
  const int state = GameplayServices::InternetState();
  if (state == GameplayServices::kNoInternet) {
    NoInternet();
    isTimerOn = false;
    return;
  }
  if (timer != nullptr) {
    timer->SetFontSize(fontSize);
    timer->SetAutoSize(false);
  }
  if (state == GameplayServices::kYesApi && q->timeNextLifeURL != 0) {
    currentTime = GameplayServices::NetworkNow();
    lifeHoursInterval = q->timeNextLifeURL;
  } else {
    currentTime = GameplayServices::DeviceNow();
    lifeHoursInterval = q->timeNextLifeLocal;
  }
  ShowRemaining(lifeHoursInterval - currentTime);
  if (currentTime < lifeHoursInterval) {
    isTimerOn = true;
    return;
  }

  const Refill refill = HeartsDue(q->lifeNum, lifeHoursInterval, currentTime,
                                  FireStoreData::Instance().minToHeartsRefill);
  q->lifeNum = refill.lifeNum;
  if (PopUpOutOfHearts::Instance != nullptr) PopUpOutOfHearts::Instance->ShowHearts();
  lifeHoursInterval = refill.nextMoment;
  StoreNextMoment(*q, refill.nextMoment - currentTime, refill.nextMoment != 0);
  screen.SetLifeUIVIP();
  screen.UpdateChampionHearts();
  isTimerOn = refill.nextMoment != 0;
  if (isTimerOn) ShowRemaining(lifeHoursInterval - currentTime);
}

void LifeTimerController::StoreNextMoment(QuestionProgress& q, int64_t remaining, bool pending) {
  if (!pending) {
    q.timeNextLifeURL = 0;
    q.timeNextLifeLocal = 0;
    return;
  }
  // Each copy is set from its own clock: the two clocks differ by the
  // device's offset, so a moment of one stored in the other would bring the
  // heart early or late once the other clock is in use.
  q.timeNextLifeLocal = GameplayServices::DeviceNow() + remaining;
  q.timeNextLifeURL = GameplayServices::InternetState() == GameplayServices::kYesApi
                          ? GameplayServices::NetworkNow() + remaining
                          : 0;
}

void LifeTimerController::NoInternet() {
  if (timer == nullptr) return;
  // One line that shrinks to the countdown's box, never a second line over
  // the heart count.
  timer->SetWrap(false);
  timer->SetFontSizeMax(fontSize);
  timer->SetFontSizeMin(kNoInternetMinFontSize);
  timer->SetAutoSize(true);
  GameplayServices::Localize(*timer, "no_internet_title");
}

void LifeTimerController::Update(float dt) {
  if (!isTimerOn) return;
  QuestionProgress* q = Question();
  if (q == nullptr) return;
  if (q->lifeNum >= GameConsts::LIFE_NUM_VIP) {
    // Refilled elsewhere (the pop-up, the wheel).
    q->timeNextLifeURL = 0;
    q->timeNextLifeLocal = 0;
    Gameplay::Instance->UpdateChampionHearts();
    Gameplay::Instance->SetLifeUIVIP();
    isTimerOn = false;
    return;
  }
  oneSec += dt;
  if (oneSec < 1.f) return;
  Tick();
}

void LifeTimerController::Tick() {
  // Runs before currentTime advances, so the extra 1 shows the value for the second being entered.
  ShowRemaining(lifeHoursInterval - currentTime - 1);
  currentTime += 1;
  // The fraction beyond the second is dropped, as the countdown shows whole
  // seconds only.
  oneSec = 0;
  if (currentTime >= lifeHoursInterval) TakeInternetTime();
}

void LifeTimerController::ShowRemaining(int64_t seconds) {
  if (timer == nullptr) return;
  timer->SetAutoSize(false);
  timer->SetFontSize(fontSize);
  timer->SetText(Languagecontroller::LocalDigits(FormatTime(seconds)));
}

}  // namespace marbleth
