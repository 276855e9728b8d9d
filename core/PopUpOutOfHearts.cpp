#include "core/PopUpOutOfHearts.h"

#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayServices.h"
#include "core/LifeTimerController.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

// Looked up afresh on each use and null when there is no question screen, so callers test the
// result before changing hearts.
QuestionProgress* Question() {
  return Gameplay::Instance != nullptr ? Gameplay::Instance->questionProgress : nullptr;
}

void Localize(Text* element, const char* key) {
  if (element != nullptr) GameplayServices::Localize(*element, key);
}

}  // namespace

PopUpOutOfHearts::~PopUpOutOfHearts() {
  // Cleared only if it still points here, so a newer pop-up that has registered itself in Awake
  // keeps its place.
  if (Instance == this) Instance = nullptr;
}

void PopUpOutOfHearts::Awake() {
  PopUp::Awake();
  Instance = this;
}

void PopUpOutOfHearts::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PopUpOutOfHearts::Start() {
  PopUp::Start();
  // Opened only over a running game; the records are never made from here.
  if (GameData::InstanceIfCreated() == nullptr || FireStoreData::InstanceIfCreated() == nullptr) {
    return;
  }
  Localize(out_of_hearts_title, "out_of_hearts_title");
  Localize(out_of_hearts_time_to_next, "out_of_hearts_time_to_next");
  Localize(out_of_hearts_description, "out_of_hearts_description");
  Localize(out_of_hearts_refill_button, "out_of_hearts_refill_button");
  Localize(out_of_hearts_video_button, "out_of_hearts_video_button");
  if (videoButton != nullptr) {
    // Read out as what it does: a video first, then the heart.
    videoButton->SetAccessibleName(GameplayServices::Lookup("watch_video_title") + ": " +
                                   GameplayServices::Lookup("out_of_hearts_video_button"));
  }
  const Gameplay* screen = Gameplay::Instance;
  time = screen != nullptr && screen->vipLifeTimer != nullptr ? screen->vipLifeTimer->GetTime() : 0;
  if (hearthTimer != nullptr)
    hearthTimer->SetText(Languagecontroller::LocalDigits(LifeTimerController::FormatTime(time)));
  if (refillCostText != nullptr)
    refillCostText->SetText(Languagecontroller::LocalDigits(refillCost));
  ShowHearts();
}

void PopUpOutOfHearts::Update(float dt) {
  if (isClosing() || GameplayServices::InternetState() == GameplayServices::kNoInternet) return;
  oneSec += dt;
  if (oneSec < 1.f) return;
  time -= 1;
  oneSec = 0;
  if (hearthTimer != nullptr)
    hearthTimer->SetText(Languagecontroller::LocalDigits(LifeTimerController::FormatTime(time)));
  if (time <= 0) ClosePopUp();
}

void PopUpOutOfHearts::RefiellHearths() {
  GameData& data = GameData::Instance();
  QuestionProgress* q = Question();
  if (data.coins < refillCost) {
    GameplayServices::OpenStore();
  } else if (q != nullptr) {
    data.coins -= refillCost;
    data.totalCoinsSpend += refillCost;
    GameplayServices::UpdateCoins();
    q->lifeNum = GameConsts::LIFE_NUM_VIP;
    q->timeNextLifeURL = 0;
    q->timeNextLifeLocal = 0;
    Gameplay::Instance->SetLifeUIVIP();
    ShowHearts();
    GameplayServices::RemoveFromHeartNotification(q->id, q->topicId);
    Gameplay::Instance->UpdateChampionHearts();
  }
  ClosePopUp();
}

void PopUpOutOfHearts::Get1Heart() {
  NodeHandle self = node()->Handle();
  GameplayServices::ShowRewardedAd(
      [this, self] {
        if (!self) return;
        // Granted after the video network's callback has returned.
        Utilities::WaitFrameFunction(*this, [this] { GrantOneHeart(); });
      },
      [this, self] {
        if (self) ClosePopUp();
      });
  if (videoButton != nullptr && videoButton->button() != nullptr) {
    Utilities::DisableButtonAfterClick(*videoButton->button());
  }
}

void PopUpOutOfHearts::GrantOneHeart() {
  QuestionProgress* q = Question();
  if (q != nullptr) {
    GameplayServices::LogEventRewardedFinish("heart_popup");
    q->lifeNum = std::min(q->lifeNum + 1, GameConsts::LIFE_NUM_VIP);
    Gameplay::Instance->UpdateChampionHearts();
    Gameplay::Instance->SetLifeUIVIP();
    GameplayServices::Play("reward");
    ShowHearts();
    const int64_t untilFull = int64_t{FireStoreData::Instance().minToHeartsRefill} *
                              (GameConsts::LIFE_NUM_VIP - q->lifeNum);
    GameplayServices::DecreaseFromHeartNotification(q->id, q->topicId,
                                                    GameplayServices::DeviceNow() + untilFull);
  }
  ClosePopUp();
}

void PopUpOutOfHearts::ClosePopUp() {
  if (isClosing()) return;
  GameplayServices::SetOutOfHeartsOpen(false);
  PopUp::ClosePopUp();
}

void PopUpOutOfHearts::ShowHearts() {
  const QuestionProgress* q = Question();
  if (hearthAmountText != nullptr && q != nullptr) {
    hearthAmountText->SetText(Languagecontroller::LocalDigits(q->lifeNum));
  }
}

}  // namespace marbleth
