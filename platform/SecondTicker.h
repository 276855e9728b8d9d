#pragma once
#include <cstdint>
#include <functional>

namespace marbleth {

// A countdown's clock: frame time adds up, and once a whole second has
// gathered it ticks and starts again from 0, dropping what that frame had
// beyond the second (so a long frame never gives two ticks). Keep one as a
// member of the behaviour that counts down and feed it from Update.
class SecondTicker {
 public:
  std::function<void()> onTick;

  // Adds the frame's time; true (after calling onTick) when it completes a
  // second.
  bool Advance(float dt) {
    elapsed_ += dt;
    // A small allowance, so that 60 frames of 1/60 s make a second despite
    // rounding.
    if (elapsed_ + 1e-6 < 1.0) return false;
    elapsed_ = 0;
    ++ticks_;
    if (onTick) {
      auto tick = onTick;  // the handler may replace itself
      tick();
    }
    return true;
  }
  // Starts the second again from 0 (when the countdown is set up anew).
  void Reset() { elapsed_ = 0; }
  double elapsed() const { return elapsed_; }
  int64_t ticks() const { return ticks_; }

 private:
  double elapsed_ = 0;
  int64_t ticks_ = 0;
};

}  // namespace marbleth
