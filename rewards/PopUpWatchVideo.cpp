#include "rewards/PopUpWatchVideo.h"

#include <cmath>
#include <string>

#include "content/GameData.h"
#include "platform/Engine.h"
#include "presentation/FadeInAndOut.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"
#include "rewards/AdsManager.h"
#include "rewards/WatchVideoBar.h"
#include "rewards/WatchVideoTimer.h"

namespace marbleth {

namespace {

// Only the show: callers have already added the coins to the record, so a missing menu or node
// loses nothing but the flight.
void FlyCoins(Node* from, int amount) {
  MainMenuController* menu = MainMenuController::instance;
  if (!menu || !from) return;
  Utilities::Animation(menu->flyingCoinTemplate, from, menu->mainCanvas, menu->coinAnimTarget,
                       amount);
}

// "+" and the number (appended, not concatenated: GCC 12 at -O3 warns
// falsely on "+" + std::to_string).
std::string Plus(int amount) {
  std::string text = "+";
  text.append(std::to_string(amount));
  return Languagecontroller::LocalDigits(text);
}

}  // namespace

bool PopUpWatchVideo::DailyReset() {
  return DailyReset(WatchVideoTimer::NowUnixSeconds());
}

bool PopUpWatchVideo::DailyReset(int64_t unixSeconds) {
  // The zero offset makes the day change at midnight UTC, not at the device's midnight.
  const DateTimeOffset today{unixSeconds, 0};
  GameData& data = GameData::Instance();
  if (data.watchVideoLastConnectDay == today.DayOfYear()) return false;
  data.watchVideoAmount = 0;
  data.watchVideoLastConnectDay = today.DayOfYear();
  return true;
}

void PopUpWatchVideo::ShowProgress(Node* text, Node* fill, float amount, int prize) {
  if (text && text->text()) {
    text->text()->SetText(Languagecontroller::LocalDigits(std::to_string(static_cast<int>(amount)) +
                                                          "/" + std::to_string(prize)));
  }
  if (fill) {
    const float width = fill->Width();
    fill->SetAnchoredPosition({WatchVideoSteps::FillOffset(width, amount, prize), 0});
  }
}

void PopUpWatchVideo::Start() {
  PopUp::Start();
  DailyReset();
  if (watch_video_title && watch_video_title->text()) {
    Languagecontroller::Localize(*watch_video_title->text(), Languagecontroller::watch_video_title);
  }
  if (watch_video_description && watch_video_description->text()) {
    Text& description = *watch_video_description->text();
    Languagecontroller::Localize(description, Languagecontroller::watch_video_description);
    // Works on the text Localize has just set, so it must come after it.
    description.SetText(Languagecontroller::FixRTLNumbers(description.text()));
  }
  if (watch_video_button && watch_video_button->text()) {
    Languagecontroller::Localize(*watch_video_button->text(),
                                 Languagecontroller::watch_video_button);
  }
  if (watchButton && watchButton->button()) {
    watchButton->button()->AddListener([this] { WatchClick(); });
  }
  if (presentButton && presentButton->button()) {
    presentButton->button()->AddListener([this] { BubbleActive(); });
  }
  // Must precede the bubble, whose amounts are computed from currentIndex.
  CheckAmounts();
  BubbleActive();
}

void PopUpWatchVideo::CheckAmounts() {
  const WatchVideoStep step =
      WatchVideoSteps::Locate(GameData::Instance().watchVideoAmount, watchVideoPrizes);
  currentAmountPrize = step.currentAmountPrize;
  currentAmount = static_cast<float>(step.currentAmount);
  currentIndex = step.currentIndex;
  ShowProgress(videoText, videoFillAmount, currentAmount, currentAmountPrize);
}

void PopUpWatchVideo::BubbleActive() {
  // A bubble already up is left alone, so repeated taps neither restart its time nor sound a
  // click.
  if (!bubble || bubble->ActiveSelf()) return;
  if (!isFirstBubbleActive) SoundController::PlaySound("click");
  isFirstBubbleActive = false;
  if (bubbleCoinText && bubbleCoinText->text()) {
    bubbleCoinText->text()->SetText(Plus(WatchVideoSteps::kBonusCoinsPerStep * currentIndex));
  }
  if (bubbleHintText && bubbleHintText->text()) {
    bubbleHintText->text()->SetText(Plus(currentIndex));
  }
  FadeInAndOut::ShowForAWhile(*this, *bubble, kBubbleSeconds);
}

void PopUpWatchVideo::WatchClick() {
  // The ad can end after this pop-up is gone, so both callbacks hold a handle and check it.
  BehaviourHandle self = Handle();
  AdsManager::ShowRewardedAd(
      [self] {
        if (auto* popUp = static_cast<PopUpWatchVideo*>(self.Get())) popUp->OnUserEarnedReward();
      },
      [self] {
        // Behind "no_ads" comes a fresh watch-video pop-up.
        auto* popUp = static_cast<PopUpWatchVideo*>(self.Get());
        if (popUp) popUp->ClosePopUp();
        if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenWatchVideo();
      });
  if (watchButton && watchButton->button()) {
    Utilities::DisableButtonAfterClick(*watchButton->button());
  }
}

void PopUpWatchVideo::OnUserEarnedReward() {
  BehaviourHandle self = Handle();
  // Puts the grant off to the end of the frame, out of the ad's callback; the handle is checked
  // again because the pop-up may go in between.
  Engine::Get().RunAtEndOfFrame([self] {
    if (auto* popUp = static_cast<PopUpWatchVideo*>(self.Get())) popUp->GrantVideo();
  });
}

void PopUpWatchVideo::GrantVideo() {
  AdsManager::LogRewardedFinish(kFrom);
  SoundController::PlaySound("reward");
  GameData& data = GameData::Instance();
  // The video's own coins are paid at once; a step bonus waits until the bar settles.
  data.coins += WatchVideoSteps::kCoinsPerVideo;
  if (MainMenuController* menu = MainMenuController::instance) {
    FlyCoins(menu->mainCanvas, WatchVideoSteps::kCoinsPerVideo);
  }
  ++data.watchVideoAmount;
  WatchVideoBar::RefreshAll();
  if (sliding_) StopSlide(true);  // a second video before the first slide ended
  slideEnd_ = currentAmount + 1;
  // A disabled pop-up starts no slide: the count jumps to its end and a full step is still paid,
  // without any flight or redraw.
  if (!IsActiveAndEnabled()) {
    currentAmount = slideEnd_;
    Settle(false);
    return;
  }
  if (blockImage) blockImage->SetActive(true);
  sliding_ = true;
  slide_ = StartRoutine(SlideBar(currentAmount, slideEnd_));
}

Routine PopUpWatchVideo::SlideBar(float start, float end) {
  const double startTime = Engine::Get().time();
  while (currentAmount < end) {
    const float a = WatchVideoSteps::SmoothStep(
        static_cast<float>((Engine::Get().time() - startTime) / kBarSeconds));
    // Blends from start to end by the eased share: from 2 to 3, a share of 0.5 gives 2.5.
    currentAmount = end * a + start * (1 - a);
    ShowProgress(videoText, videoFillAmount, currentAmount, currentAmountPrize);
    // Ends the loop even if float rounding leaves the amount just under the end.
    if (a >= 1) break;
    co_await NextFrame{};
  }
  // Cleared before settling, so a later close or disable finds no slide to stop and cannot pay the
  // bonus a second time.
  sliding_ = false;
  Settle(true);
}

// Ends a slide under way at once, where it was heading.
void PopUpWatchVideo::StopSlide(bool showOnScreen) {
  // The routine is stopped first, or it would go on and settle the same slide again.
  slide_.Stop();
  sliding_ = false;
  currentAmount = slideEnd_;
  Settle(showOnScreen);
}

// The count rounded, the step's bonus paid if the step is full, and (on
// screen) the step located again.
void PopUpWatchVideo::Settle(bool showOnScreen) {
  // A slide may stop a hair short: 2.9999998 would be cut to 2 and miss a prize of 3, while
  // rounding gives 3.
  currentAmount = static_cast<float>(WatchVideoSteps::RoundHalfEven(currentAmount));
  if (static_cast<int>(currentAmount) == currentAmountPrize) PayStepBonus(showOnScreen);
  if (!showOnScreen) return;
  // Reads the day's count afresh, which moves the bar on to the next step once this one is full.
  CheckAmounts();
  if (blockImage) blockImage->SetActive(false);
}

void PopUpWatchVideo::PayStepBonus(bool flyCoins) {
  const std::optional<WatchVideoBonus> bonus =
      WatchVideoSteps::BonusFor(currentAmountPrize, watchVideoPrizes);
  // A step without a bonus pays nothing.
  if (!bonus) return;
  GameData& data = GameData::Instance();
  data.coins += bonus->coins;
  if (flyCoins) FlyCoins(presentPos, bonus->coins);
  data.freeHintsAmount += bonus->hints;
}

void PopUpWatchVideo::ClosePopUp() {
  // Settled before the base closes, while the bonus coins can still fly; OnDisable then has no
  // slide left to end.
  if (sliding_) StopSlide(true);
  PopUp::ClosePopUp();
}

void PopUpWatchVideo::OnDisable() {
  // Disabled in mid-slide, the pop-up still pays a full step's bonus but leaves the screen alone.
  if (sliding_) StopSlide(false);
}

}  // namespace marbleth
