#pragma once
#include <array>
#include <string>

#include "online/ConnectivityRecheck.h"
#include "online/EventsManager.h"
#include "platform/Behaviour.h"
#include "rewards/PieceFeatures.h"
#include "rewards/WheelSpin.h"

namespace marbleth {

class Button;
class LuckyWheelTimer;
class Node;

// The lucky-wheel screen: eight pieces on a wheel that turns on the
// engine's fixed step, one free spin per interval, and a spin for a
// rewarded video when no free one waits.
//
// A spin: the free spin is used up (both next-spin moments stored, the
// "wheel" notification scheduled), a piece is drawn uniformly, and the
// wheel turns 5 to 7 full turns onto it over maxLerpRotationTime seconds
// with one of two easings. The piece is awarded when the turn ends: coins
// fly to the counter, or every question of the current database gets its
// hearts back; the wheel rests with that piece under the pointer and the
// header names it. While it turns, imageBlock covers the whole menu; should the
// screen close anyway (the back key), the turn ends at once and the piece
// is still awarded.
class LuckyWheelController : public Behaviour {
 public:
  static inline LuckyWheelController* instance = nullptr;
  static constexpr float kSpinSeconds = 5;
  static constexpr int kLifeRefill = 8;
  static constexpr const char* kFirstSpinEvent = EventsManager::EventFirstSpin;
  static constexpr const char* kSpinWheelEvent = EventsManager::EventSpinWheel;

  std::array<PieceFeatures, WheelSpin::kPieceCount> PiecesOfWheel = DefaultPieces();
  Node* wheelParent = nullptr;  // turns; the pieces are its children
  std::string pieceTemplate;
  Node* rewardImageHeader = nullptr;
  Node* rewardTextHeader = nullptr;
  Node* turnButton = nullptr;
  Node* videoSpin = nullptr;   // shown while no free spin waits
  Node* imageBlock = nullptr;  // swallows every tap during a turn
  Node* watchVideoButton = nullptr;
  Node* spinButton = nullptr;
  WheelSpin::SectorAngles sectorsAngles = WheelSpin::kSectorAngles;
  float startAngle = 0;
  float finalAngle = 0;
  float currentLerpRotationTime = 0;
  float maxLerpRotationTime = kSpinSeconds;
  int rewardIndex = 0;
  int randomChange = 0;
  bool isStarted = false;
  bool firstSpin = true;
  bool alreadyConnectToTimerEvent = false;
  Node* spinText = nullptr;
  Node* spinTextButton = nullptr;
  Node* luckyspin_Spin = nullptr;
  Node* luckyspin_free_spin_inTimer = nullptr;
  // The screen's countdown, whose getSpin brings the free spin back.
  LuckyWheelTimer* wheelTimer = nullptr;

  ~LuckyWheelController() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate(float step) override;

  // The spin control: a free spin when one waits, else a video for one.
  // Offline, a free spin looks at the connectivity again before it is
  // refused.
  void TurnWheel(Button* button);
  // Offers a rewarded video for one spin.
  void GetFreeSpin(Button* button);
  // The video paid out: the spin is granted at the end of this frame.
  void OnUserEarnReward();
  // Shows the spin button or the video variant with its countdown.
  void UpdateButtonsSpins();

  // Starts a turn onto `piece` with `turns` full turns and the easing
  // `easing` (0: ease-out, 1 or 2: smoother step). TurnWheel draws them.
  void Spin(int piece, int turns, int easing);

  // Coins, a heart refill at 2, and the top prize of 100 coins at 6 (under
  // the pointer at rest).
  static std::array<PieceFeatures, WheelSpin::kPieceCount> DefaultPieces();

 private:
  void BuildWheel();
  void Localize();
  void SpinFree();
  bool UseFreeSpin();
  void ShowHeaderPrize(int piece);
  void StepTurn(float step);
  void FinishTurn();
  void Award(int piece);
  // The video's spin: logged and granted (the countdown is left alone).
  static void OnRewardedAdFromWheel();
  // Every question of the current database (and of a champion quiz under
  // way) gets all its hearts back; the heart notices go.
  static void RefillHearts();
  static bool Show(Node* node, bool shown);

  // A free spin waiting for the connectivity check.
  ConnectivityRecheck recheck_;
};

}  // namespace marbleth
