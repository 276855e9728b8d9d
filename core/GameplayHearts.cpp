// Gameplay: the heart bar and the heart checks.
#include <algorithm>

#include "content/FireStoreData.h"
#include "core/Gameplay.h"
#include "core/GameplayServices.h"
#include "core/LifeTimerController.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

void Show(Text* text, bool shown) {
  if (text != nullptr) text->node()->SetActive(shown);
}

}  // namespace

bool Gameplay::EnoughLife() {
  if (questionProgress == nullptr) return false;
  if (questionProgress->lifeNum != 0) return true;
  if (!GameplayServices::IsOutOfHeartsOpen()) {
    GameplayServices::SetOutOfHeartsOpen(true);
    GameplayServices::OpenOutOfHearts();
  }
  return false;
}

void Gameplay::SetLifeUIVIP() {
  if (questionProgress == nullptr) return;
  QuestionProgress& q = *questionProgress;
  ShowOutOfHeartsCover();
  if (viplifeNum != nullptr) viplifeNum->SetText(Languagecontroller::LocalDigits(q.lifeNum));
  if (vipLifeFill != nullptr) {
    vipLifeFill->SetFillAmount(std::clamp(static_cast<float>(q.lifeNum) * 0.125f, 0.f, 1.f));
  }
  Text* countdown = vipLifeTimer != nullptr ? vipLifeTimer->timer : nullptr;
  if (q.lifeNum >= GameConsts::LIFE_NUM_VIP) {
    Show(countdown, false);
    Show(hearts_next_life_vip, false);
    Show(vipLifeFull, true);
    return;
  }
  Show(countdown, true);
  Show(hearts_next_life_vip, true);
  Show(vipLifeFull, false);

  if (q.timeNextLifeURL != 0 || q.timeNextLifeLocal != 0) {
    if (activeLifeTimer) return;
    activeLifeTimer = true;
    if (vipLifeTimer != nullptr) vipLifeTimer->StartLifeTimer();
    return;
  }
  const int64_t interval = FireStoreData::Instance().minToHeartsRefill;
  const int64_t deviceNow = GameplayServices::DeviceNow();
  switch (GameplayServices::InternetState()) {
    case GameplayServices::kYesApi:
      q.timeNextLifeURL = GameplayServices::NetworkNow() + interval;
      q.timeNextLifeLocal = deviceNow + interval;
      if (vipLifeTimer != nullptr) vipLifeTimer->StartLifeTimer();
      break;
    case GameplayServices::kNoApiYeaInternet:
      q.timeNextLifeURL = 0;
      q.timeNextLifeLocal = deviceNow + interval;
      if (vipLifeTimer != nullptr) vipLifeTimer->StartLifeTimer();
      break;
    default:
      // Recorded on the device clock; the countdown waits for network time.
      if (vipLifeTimer != nullptr) vipLifeTimer->NoInternet();
      q.timeNextLifeLocal = deviceNow + interval;
      break;
  }
}

void Gameplay::ShowOutOfHeartsCover() {
  if (outOfHeartsCover == nullptr || questionProgress == nullptr) return;
  outOfHeartsCover->SetActive(questionProgress->lifeNum <= 0 && !questionProgress->isDone);
}

void Gameplay::UpdateChampionHearts() {
  if (!isChampionNow || questionProgress == nullptr || levelProgress == nullptr) return;
  for (QuestionProgress& other : levelProgress->levels) {
    if (&other == questionProgress) continue;
    other.lifeNum = questionProgress->lifeNum;
    other.timeNextLifeURL = questionProgress->timeNextLifeURL;
    other.timeNextLifeLocal = questionProgress->timeNextLifeLocal;
  }
}

}  // namespace marbleth
