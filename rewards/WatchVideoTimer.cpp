/*
 * Counts down to midnight UTC by reading a clock once and then adding ticks of oneSec, rather than
 * asking the clock every frame. Restart realigns the count with the clock, Tick moves it on and
 * handles the change of day, and Show writes the remaining time.
 */
#include "rewards/WatchVideoTimer.h"

#include "online/GameHelper.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"
#include "rewards/CountdownText.h"
#include "rewards/PopUpWatchVideo.h"
#include "rewards/WatchVideoBar.h"
#include "rewards/WatchVideoSteps.h"

namespace marbleth {

int64_t WatchVideoTimer::NowUnixSeconds() {
  GameHelper* helper = GameHelper::Instance();
  if (helper && helper->HasNetworkTime()) return helper->NetworkNowUnixSeconds();
  return Utilities::GetDateTimeNow().unixSeconds;
}

void WatchVideoTimer::Start() {
  if (GameHelper* helper = GameHelper::Instance()) {
    // The callback captures this, so OnDestroy has to remove it by the id kept here.
    listener_ = helper->takeInternetTime.Add([this] {
      if (IsActiveAndEnabled()) Restart();
    });
  }
}

void WatchVideoTimer::OnEnable() {
  oneSec.onTick = [this] { Tick(); };
  Restart();
}

void WatchVideoTimer::OnDestroy() {
  if (GameHelper* helper = GameHelper::Instance()) helper->takeInternetTime.Remove(listener_);
  listener_ = 0;
}

void WatchVideoTimer::OnApplicationPause(bool paused) {
  paused_ = paused;
  if (!paused) Restart();
}

void WatchVideoTimer::Restart() {
  currentTime = NowUnixSeconds();
  endDay = WatchVideoSteps::NextUtcMidnight(currentTime);
  // Drops the part of a second already gathered, so that the first tick comes a whole second after
  // the clock reading.
  oneSec.Reset();
  Show();
}

void WatchVideoTimer::Update(float dt) {
  if (!paused_) oneSec.Advance(dt);
}

void WatchVideoTimer::Tick() {
  ++currentTime;
  if (endDay - currentTime > 0) {
    Show();
    return;
  }
  // A new day: the count starts again. The clock read in whole seconds may
  // lag the count by a fraction, so the new day starts from the count.
  const int64_t midnight = endDay;
  // Bars are redrawn only when DailyReset reports true, and after it, so that they read the new
  // count.
  if (PopUpWatchVideo::DailyReset(midnight)) WatchVideoBar::RefreshAll();
  Restart();
  // If the clock still reads midnight - 1, Restart has set endDay to the midnight just handled,
  // and the next tick would run the change of day again. Moving on to midnight makes the countdown
  // start at 86400 seconds.
  if (currentTime < midnight) {
    currentTime = midnight;
    endDay = WatchVideoSteps::NextUtcMidnight(currentTime);
    Show();
  }
}

void WatchVideoTimer::Show() {
  if (timerText && timerText->text()) {
    timerText->text()->SetText(
        Languagecontroller::LocalDigits(CountdownText::Format(endDay - currentTime)));
  }
}

}  // namespace marbleth
