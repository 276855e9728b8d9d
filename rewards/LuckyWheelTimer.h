#pragma once
#include <cstdint>

#include "online/ListenerList.h"
#include "platform/Behaviour.h"
#include "platform/SecondTicker.h"

namespace marbleth {

class Node;

// The countdown to the next free wheel spin, on a text element. It runs on
// the network clock when the spin was made with a trusted time, otherwise
// on the device clock; it starts again from the stored moments whenever it
// becomes active, whenever a network time arrives and after the game was
// paused. With no internet and no spin waiting it shows "NO INTERNET" and
// does not count; with a spin waiting it shows nothing.
//
// When the target passes while it counts, it sets the player record's
// isSpinAvailable and raises getSpin.
class LuckyWheelTimer : public Behaviour {
 public:
  int64_t currentTime = 0;        // the clock the countdown runs on, Unix seconds
  int64_t spinHoursInterval = 0;  // the moment the next free spin opens
  SecondTicker oneSec;            // frame time towards the next second
  bool isTimerOn = false;
  Node* timer = nullptr;  // the text element
  float fontSize = 48;    // its size while counting
  ListenerList getSpin;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;

  // Sets the countdown up again from the player record and the clocks.
  void TakeInternetTime();

 private:
  void ShowNoInternet();
  void ShowRemaining();
  void SpinReady();
  void Tick();

  int listener_ = 0;
  bool paused_ = false;
};

}  // namespace marbleth
