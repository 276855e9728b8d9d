#include "rewards/LuckyWheelController.h"

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/Log.h"
#include "online/EventsManager.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/MenuLook.h"
#include "progression/PopUpManager.h"
#include "rewards/AdsManager.h"
#include "rewards/LuckyWheelNotification.h"
#include "rewards/LuckyWheelTimer.h"
#include "rewards/PieceObject.h"
#include "rewards/ShortNumberFormat.h"

namespace marbleth {

namespace {

constexpr const char* kCoinIcon = "1FA99";
constexpr const char* kHeartIcon = "2764-FE0F";

// The upper bound is excluded. Without a random source the lowest value comes back, so a turn
// would take easing 0, the fewest turns and piece 0.
int RandomRange(int minInclusive, int maxExclusive) {
  IRandom* random = Platform::Get().random;
  return random ? random->Range(minInclusive, maxExclusive) : minInclusive;
}

// True while the node or one of its ancestors is being destroyed.
bool Leaving(const Node* node) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n->IsDestroyRequested()) return true;
  }
  return false;
}

void SetInteractable(Node* node, bool interactable) {
  if (node && node->button()) node->button()->SetInteractable(interactable);
}

}  // namespace

// The position in this list is the piece number used for drawing, for the draw and for the award,
// so reordering it changes which prize an angle pays.
std::array<PieceFeatures, WheelSpin::kPieceCount> LuckyWheelController::DefaultPieces() {
  const Color light = MenuLook::kAccent;
  const Color dark = MenuLook::kSurfaceRaised;
  auto coins = [](int amount, Color background, Color text) {
    PieceFeatures piece;
    piece.rewardCategory = RewardEnum::Coins;
    piece.rewardIcon = kCoinIcon;
    piece.originalReward = amount;
    piece.backgroundColor = background;
    piece.textColor = text;
    return piece;
  };
  // No amount is set for this piece, since Award refills hearts without reading originalReward.
  PieceFeatures life;
  life.rewardCategory = RewardEnum::life;
  life.rewardIcon = kHeartIcon;
  life.backgroundColor = Color::Hex(0xFF6B6B);
  life.textColor = MenuLook::kAccentText;
  // Piece 6 rests under the pointer and is shown in the header: the top prize.
  return {coins(10, light, MenuLook::kAccentText),
          coins(25, dark, MenuLook::kText),
          life,
          coins(50, dark, MenuLook::kText),
          coins(15, light, MenuLook::kAccentText),
          coins(30, dark, MenuLook::kText),
          coins(100, light, MenuLook::kAccentText),
          coins(20, dark, MenuLook::kText)};
}

LuckyWheelController::~LuckyWheelController() {
  // A newer wheel may already have taken over in Awake, so only the present holder clears the
  // pointer.
  if (instance == this) instance = nullptr;
}

void LuckyWheelController::Awake() {
  instance = this;
}

void LuckyWheelController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LuckyWheelController::Start() {
  BuildWheel();
}

void LuckyWheelController::BuildWheel() {
  if (!wheelParent || pieceTemplate.empty()) return;
  for (int n = 0; n < WheelSpin::kPieceCount; ++n) {
    Node* piece = Engine::Get().Instantiate(pieceTemplate, wheelParent);
    if (!piece) return;
    piece->SetName("Piece " + std::to_string(n + 1));
    piece->SetAnchoredPosition({0, 0});
    // Each piece is turned 45 degrees further than the last: n = 3 stands at 135 and n = 7 at 315.
    piece->SetRotation(45.f * static_cast<float>(n));
    if (auto* object = piece->GetBehaviour<PieceObject>()) {
      object->SetValues(n, PiecesOfWheel[static_cast<size_t>(n)]);
    }
  }
}

void LuckyWheelController::OnEnable() {
  Show(imageBlock, false);
  UpdateButtonsSpins();
  Localize();
}

void LuckyWheelController::OnDisable() {
  // A turn must reach its award even when the screen goes away mid-turn.
  if (isStarted) {
    // The clock jumps to its end and the award follows at once. The target was fixed in Spin, so
    // the prize is the one the full turn would have given.
    currentLerpRotationTime = maxLerpRotationTime;
    FinishTurn();
  }
}

void LuckyWheelController::Localize() {
  for (Node* node : {spinText, spinTextButton, luckyspin_Spin}) {
    if (node && node->text()) {
      Languagecontroller::Localize(*node->text(), Languagecontroller::luckyspin_spin_title);
    }
  }
  if (luckyspin_free_spin_inTimer && luckyspin_free_spin_inTimer->text()) {
    Languagecontroller::Localize(*luckyspin_free_spin_inTimer->text(),
                                 Languagecontroller::luckyspin_free_spin_in);
  }
}

bool LuckyWheelController::Show(Node* node, bool shown) {
  if (!node) return false;
  node->SetActive(shown);
  return true;
}

void LuckyWheelController::UpdateButtonsSpins() {
  const bool spin = GameData::Instance().isSpinAvailable;
  Show(videoSpin, !spin);
  Show(watchVideoButton, !spin);
  Show(spinText, spin);
  Show(spinButton, spin);
  // Subscribes the first time no spin is waiting and stays subscribed; the flag keeps later
  // refreshes from adding the listener again.
  if (!spin && !alreadyConnectToTimerEvent && wheelTimer) {
    alreadyConnectToTimerEvent = true;
    BehaviourHandle self = Handle();
    wheelTimer->getSpin.Add([self] {
      auto* wheel = static_cast<LuckyWheelController*>(self.Get());
      // An inactive screen skips the refresh, as OnEnable does it on return.
      if (wheel && wheel->IsActiveAndEnabled()) wheel->UpdateButtonsSpins();
    });
  }
}

// ---------------------------------------------------------------- spinning

void LuckyWheelController::TurnWheel(Button* button) {
  if (!GameData::Instance().isSpinAvailable) {
    GetFreeSpin(button);
    return;
  }
  GameHelper* helper = GameHelper::Instance();
  if (helper == nullptr || helper->internetState != InternetState::noInternet) {
    SpinFree();
    return;
  }
  recheck_.Ask(*this, [this] {
    if (GameData::Instance().isSpinAvailable) SpinFree();
  });
}

void LuckyWheelController::SpinFree() {
  if (!UseFreeSpin()) return;
  SetInteractable(turnButton, false);
  Show(imageBlock, true);
  Show(videoSpin, false);
  const int easing = RandomRange(0, 3);
  const int turns = RandomRange(WheelSpin::kMinTurns, WheelSpin::kMaxTurns + 1);
  const int piece = RandomRange(0, WheelSpin::kPieceCount);
  Spin(piece, turns, easing);
}

// Books the free spin: both next-spin moments, the counters and the
// notification. False (nothing changed) when offline.
bool LuckyWheelController::UseFreeSpin() {
  GameData& data = GameData::Instance();
  const int64_t interval = FireStoreData::Instance().spinHoursInterval;
  GameHelper* helper = GameHelper::Instance();
  // A missing helper is treated as being offline.
  const InternetState state = helper ? helper->internetState : InternetState::noInternet;
  if (state == InternetState::noApiYeaInternet) {
    // Internet works but the time service gave no answer, so no network moment can be computed.
    // The spin is still allowed, and the local moment set below carries the wait.
    data.spinAvailableUnixTime = 0;
  } else if (state == InternetState::yesApi) {
    data.spinAvailableUnixTime = helper->NetworkNowUnixSeconds() + interval;
  } else {
    if (PopUpManager* popUps = PopUpManager::Instance) {
      // The handler fetches the time again and looks the helper up when it runs, not when the
      // pop-up opens.
      popUps->OpenNoInternetPopUp([] {
        if (GameHelper* h = GameHelper::Instance()) h->GetInternetTime();
      });
    }
    return false;
  }
  const DateTimeOffset localNow = Utilities::GetDateTimeNow();
  // The interval is added to Unix seconds, so it is used as seconds here despite its field's name:
  // 86400 would mean one day.
  data.spinAvailableLocalTime = localNow.unixSeconds + interval;
  // The spin is spent before the wheel moves, so leaving the screen mid-turn cannot keep it for
  // another go.
  data.isSpinAvailable = false;
  Show(spinButton, false);

  // This must be tested before the increment below, or the first-spin event would never be sent.
  if (data.totalSpins == 0) EventsManager::LogEventWithLanguageParameter(kFirstSpinEvent);
  ++data.totalSpins;
  EventsManager::LogEventSpinWheel(data.totalSpins);

  LuckyWheelNotification::ScheduleWheelReady(localNow, interval);
  return true;
}

// The header names the prize the turn has just awarded, the piece under
// the pointer: never a prize the player did not get.
void LuckyWheelController::ShowHeaderPrize(int piece) {
  const PieceFeatures& prize = PiecesOfWheel[static_cast<size_t>(piece)];
  if (rewardImageHeader) {
    if (Text* icon = rewardImageHeader->text()) {
      icon->SetText("<sprite name=\"" + prize.rewardIcon + "\">");
    }
    rewardImageHeader->SetActive(true);
  }
  if (rewardTextHeader) {
    if (Text* text = rewardTextHeader->text()) {
      if (prize.rewardCategory == RewardEnum::life) {
        Languagecontroller::Localize(*text, Languagecontroller::luckyspin_refill_hearts);
      } else {
        text->SetText(Languagecontroller::LocalDigits(
            ShortNumberFormat::ConvertToShortFormatNum(prize.originalReward)));
      }
    }
    rewardTextHeader->SetActive(true);
  }
  firstSpin = false;
}

void LuckyWheelController::Spin(int piece, int turns, int easing) {
  randomChange = easing;
  currentLerpRotationTime = 0;
  // With reduced motion the turn is over in a moment; it lands where it
  // would have.
  maxLerpRotationTime = Utilities::MotionSeconds(kSpinSeconds);
  // The whole result is settled here; the easing only changes how the wheel gets there.
  finalAngle = WheelSpin::FinalAngle(sectorsAngles, piece, turns);
  isStarted = true;
}

void LuckyWheelController::FixedUpdate(float step) {
  if (isStarted) StepTurn(step);
}

// Maps elapsed time to eased progress and that to an angle: from 0 to 1000 degrees, a progress of
// 0.5 draws 500. The angle is drawn before the clock advances, so each step shows the time reached
// by the step before it.
void LuckyWheelController::StepTurn(float step) {
  const float t = currentLerpRotationTime / maxLerpRotationTime;
  const float e = WheelSpin::Ease(t, randomChange);
  if (wheelParent) wheelParent->SetRotation(startAngle + (finalAngle - startAngle) * e);
  currentLerpRotationTime += step;
  if (currentLerpRotationTime > maxLerpRotationTime) {
    currentLerpRotationTime = maxLerpRotationTime;
    FinishTurn();
  }
}

// The last step leaves the wheel a fraction of a degree short of the
// target, or far from it when the screen closed mid-turn; it is put on the
// target, so that the pointer, the award and the header read one angle.
void LuckyWheelController::FinishTurn() {
  isStarted = false;
  if (wheelParent) wheelParent->SetRotation(finalAngle);
  startAngle = WheelSpin::RestAngle(finalAngle);
  if (std::optional<int> piece = WheelSpin::PieceForAngle(sectorsAngles, startAngle)) {
    Award(*piece);
    ShowHeaderPrize(*piece);
  } else {
    Log::Error("There is no reward for this angle, please check angles");
  }
  // The controls come back either way, or the screen would stay blocked.
  SetInteractable(turnButton, true);
  if (IsActiveAndEnabled()) UpdateButtonsSpins();
  Show(imageBlock, false);
}

void LuckyWheelController::Award(int piece) {
  rewardIndex = piece;
  SoundController::PlaySound("reward");
  const PieceFeatures& prize = PiecesOfWheel[static_cast<size_t>(piece)];
  if (prize.rewardCategory == RewardEnum::life) {
    RefillHearts();
    return;
  }
  MainMenuController* menu = MainMenuController::instance;
  // A turn can finish while the screen is being torn down, because OnDisable ends it. Flying coins
  // would then be created under a canvas that is going away, so the flight is skipped.
  if (menu && !Leaving(node()) && !Leaving(menu->mainCanvas)) {
    Utilities::Animation(menu->flyingCoinTemplate, menu->mainCanvas, menu->mainCanvas,
                         menu->coinAnimTarget, prize.originalReward);
  }
  // Booked outside the check above: the player gets the coins even when no flight is shown.
  GameData::Instance().coins += prize.originalReward;
}

// Sets the hearts of each question in the current database, the champion level's included, to
// kLifeRefill and clears both next-heart times. It assigns rather than adds, so hearts left over
// do not stack.
void LuckyWheelController::RefillHearts() {
  auto refill = [](std::vector<QuestionProgress>& questions) {
    for (QuestionProgress& question : questions) {
      question.lifeNum = kLifeRefill;
      question.timeNextLifeURL = 0;
      question.timeNextLifeLocal = 0;
    }
  };
  if (LevelsDataBase* db = Utilities::GetCurrentDataBase()) {
    for (LevelProgress& level : db->levelProgresses) refill(level.levels);
    if (db->championObject && db->championObject->levelProgress) {
      refill(db->championObject->levelProgress->levels);
    }
  }
  // With the hearts refilled, notifications announcing their return have nothing left to announce.
  LuckyWheelNotification::DeleteAllHeartsNotifications();
}

// ---------------------------------------------------------------- video spin

void LuckyWheelController::GetFreeSpin(Button* button) {
  // The video outlasts this call, so the reward handler finds the wheel through a handle. No
  // handler is passed for a missing video; AdsManager opens its own notice.
  BehaviourHandle self = Handle();
  AdsManager::ShowRewardedAd([self] {
    if (auto* wheel = static_cast<LuckyWheelController*>(self.Get())) wheel->OnUserEarnReward();
  });
  if (button) Utilities::DisableButtonAfterClick(*button);
}

void LuckyWheelController::OnUserEarnReward() {
  // The grant waits for the end of the frame; it does not depend on the
  // screen still being there then.
  BehaviourHandle self = Handle();
  Engine::Get().RunAtEndOfFrame([self] {
    // Static, so the grant needs no wheel; only the button refresh after it does.
    OnRewardedAdFromWheel();
    auto* wheel = static_cast<LuckyWheelController*>(self.Get());
    if (wheel && wheel->IsActiveAndEnabled()) wheel->UpdateButtonsSpins();
  });
}

void LuckyWheelController::OnRewardedAdFromWheel() {
  AdsManager::LogRewardedFinish("wheel");
  // Only the flag changes: the next-spin times stay as they are until UseFreeSpin books the spin.
  GameData::Instance().isSpinAvailable = true;
}

}  // namespace marbleth
