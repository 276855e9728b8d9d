/*
 * Runs the rating strip from a tap on a star to its removal. OnEnable resets the stars each time,
 * StarClick decides by the rating whether to open the rating pop-up or start the review prompt,
 * and the ways out differ between the question screen and the menu.
 */
#include "rewards/FlowingRateUs.h"

#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "online/EventsManager.h"
#include "online/LoadingHelper.h"
#include "platform/Node.h"
#include "presentation/FadeInAndOut.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/LevelsScrollRect.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"
#include "rewards/RateUsReview.h"
#include "rewards/RateUsStars.h"

namespace marbleth {

void FlowingRateUs::OnEnable() {
  // OnEnable runs at each activation, but listeners must be added once, or one tap would count
  // several times.
  if (!wired_) {
    wired_ = true;
    mirrored_ = RateUsStars::MirrorForSystemLanguage(starAnimator);
    for (int n = 1; n <= RateUsStars::kStars; ++n) {
      Node* star = RateUsStars::Star(starAnimator, n);
      if (star && star->button()) star->button()->AddListener([this, n] { StarClick(n); });
    }
    if (closeButton && closeButton->button()) {
      closeButton->button()->AddListener([this] {
        SoundController::PlaySound("click");
        CloseClick();
      });
    }
  }
  reviewing_ = false;
  RateUsStars::Fill(starAnimator, 0);
  TextsLocalize();
}

void FlowingRateUs::TextsLocalize() {
  if (rate_us_title && rate_us_title->text()) {
    Languagecontroller::Localize(*rate_us_title->text(), Languagecontroller::rate_us_title);
  }
}

void FlowingRateUs::StarClick(int n) {
  // Further taps are ignored while a review runs, so a rating is not recorded twice.
  if (reviewing_ || n < 1 || n > RateUsStars::kStars) return;
  SoundController::PlaySound("click");
  RateUsStars::Fill(starAnimator, n);
  // With a minimum of 4, three stars open the pop-up and four go on to the review.
  if (n < FireStoreData::Instance().minimumRateUsStars) {
    if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenRateUs(0);
    CloseClick();
    return;
  }
  reviewing_ = true;
  GameData::Instance().isRateUs = true;
  EventsManager::LogEventRateUs(n);
  LoadingHelper::Show(true);
  BehaviourHandle self = Handle();
  RateUsReview::Run([self] {
    // The overlay is hidden before the strip is looked up: it covers the whole game and must go
    // even if the strip no longer exists.
    LoadingHelper::Show(false);
    if (auto* strip = static_cast<FlowingRateUs*>(self.Get())) strip->RemoveStrip();
  });
}

void FlowingRateUs::CloseClick() {
  MainMenuController* menu = MainMenuController::instance;
  // On the question screen the strip fades out when it can and the level list is left alone; in
  // the menu the list's padding is corrected too.
  if (isGameplay) {
    if (menu) menu->canOpenRateUsGamePlay = false;
    if (auto* fade = node()->GetBehaviour<FadeInAndOut>()) {
      fade->FadeOut(true);
    } else {
      node()->SetActive(false);
    }
    return;
  }
  if (menu) menu->canOpenRateUsMenu = false;
  RemoveStrip();
}

void FlowingRateUs::RemoveStrip() {
  if (LevelsScrollRect* list = LevelsScrollRect::Instance) list->ScrollRectPaddingFix();
  node()->SetActive(false);
}

}  // namespace marbleth
