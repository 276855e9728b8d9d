#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/SecondTicker.h"

namespace marbleth {

class Node;

// The countdown to the next watch-video day (midnight UTC) on a text
// element, on the network clock when it is known and the device clock
// otherwise. It starts again from the clock whenever it becomes active, a
// network time arrives or the game resumes; at midnight the day's video
// count starts again and the bars show it.
class WatchVideoTimer : public Behaviour {
 public:
  Node* timerText = nullptr;
  int64_t currentTime = 0;  // Unix seconds
  int64_t endDay = 0;       // Unix seconds of the next midnight UTC
  SecondTicker oneSec;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;

  // Sets the countdown up again from the clock.
  void Restart();

  // The trusted now when the network clock is known, else the device's.
  static int64_t NowUnixSeconds();

 private:
  void Tick();
  void Show();

  int listener_ = 0;
  bool paused_ = false;
};

}  // namespace marbleth
