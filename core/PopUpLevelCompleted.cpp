#include "core/PopUpLevelCompleted.h"

#include <algorithm>
#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/GameplayServices.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

void SetShown(Node* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

}  // namespace

void PopUpLevelCompleted::OweReward() {
  if (owed_ || GameData::InstanceIfCreated() == nullptr ||
      FireStoreData::InstanceIfCreated() == nullptr) {
    return;
  }
  owed_ = true;
  coinsAnountPresent = FireStoreData::Instance().levelCompleteReward;
  GameData::Instance().rewardCoinsDue += coinsAnountPresent;
}

void PopUpLevelCompleted::Start() {
  PopUp::Start();
  // Opened only over a running game; the records are never made from here.
  if (GameData::InstanceIfCreated() == nullptr || FireStoreData::InstanceIfCreated() == nullptr) {
    return;
  }
  if (level_completed_title != nullptr) {
    GameplayServices::Localize(*level_completed_title, "level_completed_title");
  }
  if (level_completed_no != nullptr)
    GameplayServices::Localize(*level_completed_no, "level_completed_no");
  if (!owed_) coinsAnountPresent = FireStoreData::Instance().levelCompleteReward;
  Utilities::WaitFunction(*this, kPresentSeconds, [this] { ClaimUI(); });
}

void PopUpLevelCompleted::ClaimUI() {
  if (coinAmount != nullptr)
    coinAmount->SetText(Languagecontroller::LocalDigits(coinsAnountPresent));
  SetShown(claim, true);
  Utilities::WaitFunction(*this, 0.5, [this] {
    SetShown(claimButtons, true);
    if (claimAmountMultipyText != nullptr) {
      GameplayServices::Localize(*claimAmountMultipyText, "level_completed_claim_button",
                                 GameplayServices::Suffix(" x", claimAmountMultipy));
    }
    decline_ = Utilities::WaitFunction(*this, 1.0, [this] { SetShown(noThanksButton, true); });
  });
}

void PopUpLevelCompleted::NoThanksClick() {
  GetCoinsClaim(coinsAnountPresent);
}

void PopUpLevelCompleted::ClaimClick(Node* button) {
  NodeHandle self = node()->Handle();
  GameplayServices::ShowRewardedAd(
      [this, self] {
        if (self) OnUserEarnReward();
      },
      [this, self] {
        // No video to multiply it: the reward is paid as it stands.
        if (self) NoThanksClick();
      });
  if (button != nullptr && button->button() != nullptr) {
    Utilities::DisableButtonAfterClick(*button->button());
  }
}

void PopUpLevelCompleted::OnUserEarnReward() {
  Utilities::WaitFrameFunction(*this, [this] {
    GameplayServices::LogEventRewardedFinish("level_completed");
    GetCoinsClaim(coinsAnountPresent * claimAmountMultipy);
  });
}

void PopUpLevelCompleted::GetCoinsClaim(int amount) {
  if (taken_) return;
  taken_ = true;
  GameData& data = GameData::Instance();
  if (owed_) data.rewardCoinsDue = std::max(0, data.rewardCoinsDue - coinsAnountPresent);
  data.coins += amount;
  GameplayServices::Animation(coinStart, amount);
  GameplayServices::Play("reward");
  for (Node* hidden : {presentAnim, claim, claimButtons, noThanksButton}) SetShown(hidden, false);
  decline_.Stop();
  if (levelStrip != nullptr && levelStrip->canvasGroup() != nullptr) {
    levelStrip->canvasGroup()->SetAlpha(0);
  }
  ClosePopUp();
}

void PopUpLevelCompleted::ClosePopUp() {
  if (isClosing()) return;
  PopUp::ClosePopUp();
}

}  // namespace marbleth
