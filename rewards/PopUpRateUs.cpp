/*
 * Runs the rating from the first star tap to the review prompt. Start wires the buttons and locks
 * submit, StarClick stores the rating and unlocks it, and SubmitClick records the result and
 * either closes or starts the review. The submitted_ flag ends input: once it is set, neither star
 * nor submit clicks have an effect.
 */
#include "rewards/PopUpRateUs.h"

#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "online/EventsManager.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MenuLook.h"
#include "rewards/RateUsReview.h"
#include "rewards/RateUsStars.h"

namespace marbleth {

namespace {

// Hides the node now and shows it after the delay. The callback keeps a handle, not the pointer,
// because the node may be gone by then.
void ShowAfter(Behaviour& owner, Node* node, float seconds) {
  if (!node) return;
  node->SetActive(false);
  NodeHandle handle = node->Handle();
  Utilities::WaitFunction(owner, seconds, [handle] {
    if (Node* shown = handle.Get()) shown->SetActive(true);
  });
}

}  // namespace

void PopUpRateUs::Start() {
  PopUp::Start();
  Languagecontroller::Localize(rate_us_title, Languagecontroller::rate_us_title);
  Languagecontroller::Localize(rate_us_description1, Languagecontroller::rate_us_description1);
  Languagecontroller::Localize(rate_us_description2, Languagecontroller::rate_us_description2);
  Languagecontroller::Localize(rate_us_button_no, Languagecontroller::rate_us_button_no);
  Languagecontroller::Localize(rate_us_button_yes, Languagecontroller::rate_us_button_submit);
  ShowAfter(*this, exitButton, secToExitApear);
  ShowAfter(*this, notThanksButton, secToExitApear);
  if (loader) loader->SetActive(false);
  mirrored_ = RateUsStars::MirrorForSystemLanguage(starAnimator);
  for (int n = 1; n <= RateUsStars::kStars; ++n) {
    Node* star = RateUsStars::Star(starAnimator, n);
    if (star && star->button()) star->button()->AddListener([this, n] { StarClick(n); });
  }
  for (Node* close : {exitButton, notThanksButton}) {
    if (close && close->button()) close->button()->AddListener([this] { ClosePopUp(); });
  }
  if (submitButton && submitButton->button()) {
    // With no star chosen there is no rating to send, so submit stays locked until StarClick.
    submitButton->button()->SetInteractable(false);
    submitButton->button()->AddListener([this] { SubmitClick(); });
  }
  RateUsStars::Fill(starAnimator, 0);
}

void PopUpRateUs::StarClick(int n) {
  // The rating may be changed until it is submitted; after that the stars must keep showing what
  // was logged.
  if (submitted_ || n < 1 || n > RateUsStars::kStars) return;
  SoundController::PlaySound("click");
  starAmount = n;
  RateUsStars::Fill(starAnimator, n);
  if (rate_us_button_yes && rate_us_button_yes->text()) {
    rate_us_button_yes->text()->SetColor(Color::White());
  }
  if (submitButton && submitButton->button()) submitButton->button()->SetInteractable(true);
}

void PopUpRateUs::SubmitClick() {
  if (submitted_ || starAmount < 1) return;
  submitted_ = true;
  SoundController::PlaySound("click");
  // Recorded before the branch below, so a low rating counts too and the review's outcome does not
  // matter.
  GameData::Instance().isRateUs = true;
  EventsManager::LogEventRateUs(starAmount);
  // With a minimum of 4, for example, 3 stars close the pop-up here and 4 go on to the review.
  if (starAmount < FireStoreData::Instance().minimumRateUsStars) {
    ClosePopUp();
    return;
  }
  if (loader) loader->SetActive(true);
  // The review can outlast the pop-up, so its callback looks the pop-up up again and does nothing
  // if it is gone.
  BehaviourHandle self = Handle();
  RateUsReview::Run([self] {
    auto* popUp = static_cast<PopUpRateUs*>(self.Get());
    if (!popUp) return;
    if (popUp->loader) popUp->loader->SetActive(false);
    popUp->ClosePopUp();
  });
}

}  // namespace marbleth
