/*
 * Turns a stored moment and a clock into a countdown text, and opens the spin when the moment
 * comes. TakeInternetTime picks the clock and the target; from then on Update feeds frame time to
 * oneSec, whose onTick adds a second through Tick, so the real clock is not read again until the
 * next set-up. Both paths end in SpinReady. Start hooks up listener and ticker with lambdas that
 * hold `this`, which is why OnDestroy has to take the listener out again.
 */
#include "rewards/LuckyWheelTimer.h"

#include "content/GameData.h"
#include "online/GameHelper.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"
#include "rewards/CountdownText.h"

namespace marbleth {

namespace {

bool Offline() {
  GameHelper* helper = GameHelper::Instance();
  return !helper || helper->internetState == InternetState::noInternet;
}

}  // namespace

void LuckyWheelTimer::Start() {
  if (GameHelper* helper = GameHelper::Instance()) {
    listener_ = helper->takeInternetTime.Add([this] { TakeInternetTime(); });
  }
  oneSec.onTick = [this] { Tick(); };
}

void LuckyWheelTimer::OnEnable() {
  const bool spin = GameData::Instance().isSpinAvailable;
  if (Offline() && !spin) {
    ShowNoInternet();
  } else if (spin) {
    if (timer && timer->text()) timer->text()->SetText("");
  } else {
    isTimerOn = true;
    // The set-up runs a frame later, and the element may be hidden by then; TakeInternetTime
    // checks for that itself.
    Utilities::WaitFrameFunction(*this, [this] { TakeInternetTime(); });
  }
}

void LuckyWheelTimer::OnDisable() {
  isTimerOn = false;
}

void LuckyWheelTimer::OnDestroy() {
  if (GameHelper* helper = GameHelper::Instance()) helper->takeInternetTime.Remove(listener_);
  listener_ = 0;
}

void LuckyWheelTimer::OnApplicationPause(bool paused) {
  // Resuming tells the network-time listeners again, which restarts this
  // countdown from the stored moments.
  paused_ = paused;
}

void LuckyWheelTimer::TakeInternetTime() {
  if (!IsActiveAndEnabled()) return;
  Text* text = timer ? timer->text() : nullptr;
  if (text) text->SetRightToLeft(false);
  const GameData& data = GameData::Instance();
  if (Offline() && !data.isSpinAvailable) {
    isTimerOn = false;
    ShowNoInternet();
    return;
  }
  if (data.isSpinAvailable) {
    if (text) text->SetText("");
    return;
  }
  if (text) {
    text->SetFontSize(fontSize);
    text->SetAutoSize(false);
  }
  GameHelper* helper = GameHelper::Instance();
  // Clock and target must come from the same pair. On a device clock running 600 seconds fast, a
  // target in network time would open the spin ten minutes early.
  if (helper && helper->HasNetworkTime() && data.spinAvailableUnixTime != 0) {
    currentTime = helper->NetworkNowUnixSeconds();
    spinHoursInterval = data.spinAvailableUnixTime;
  } else {
    currentTime = Utilities::GetDateTimeNow().unixSeconds;
    spinHoursInterval = data.spinAvailableLocalTime;
  }
  isTimerOn = true;
  oneSec.Reset();
  ShowRemaining();
  if (spinHoursInterval - currentTime <= 0) SpinReady();
}

void LuckyWheelTimer::Update(float dt) {
  if (!isTimerOn || paused_) return;
  oneSec.Advance(dt);
}

void LuckyWheelTimer::Tick() {
  // With a target of 1000 and a clock at 998, this tick shows 1 second left and the next one, at
  // 1000, opens the spin.
  ++currentTime;
  if (spinHoursInterval - currentTime > 0) {
    ShowRemaining();
  } else {
    SpinReady();
  }
}

void LuckyWheelTimer::ShowNoInternet() {
  Text* text = timer ? timer->text() : nullptr;
  if (!text) return;
  Languagecontroller::Localize(*text, Languagecontroller::no_internet_title);
  text->SetAutoSize(true);
}

void LuckyWheelTimer::ShowRemaining() {
  if (timer && timer->text()) {
    timer->text()->SetText(
        Languagecontroller::LocalDigits(CountdownText::Format(spinHoursInterval - currentTime)));
  }
}

void LuckyWheelTimer::SpinReady() {
  // Set before getSpin is raised, so that its listeners already find the spin in the player
  // record.
  GameData::Instance().isSpinAvailable = true;
  isTimerOn = false;
  if (timer && timer->text()) timer->text()->SetText("");
  getSpin.Invoke();
}

}  // namespace marbleth
