#pragma once

namespace marbleth {

// Cuts frame time into fixed steps of kStep seconds (50 per second) for the
// fixed-step hook. What is left over waits for the next frame; a frame
// longer than kMaxSteps steps drops the excess, so a stalled tab does not
// spin through hundreds of steps at once.
class FixedStep {
 public:
  static constexpr float kStep = 0.02f;
  static constexpr int kMaxSteps = 20;

  // The number of whole steps this frame completes.
  int Advance(float dt) {
    pending_ += dt;
    int steps = 0;
    // The allowance keeps 1/50 s frames from drifting a step behind.
    while (pending_ + 1e-6 >= kStep && steps < kMaxSteps) {
      pending_ -= kStep;
      ++steps;
    }
    if (steps == kMaxSteps && pending_ >= kStep) pending_ = 0;
    if (pending_ < 0) pending_ = 0;
    return steps;
  }

 private:
  double pending_ = 0;
};

}  // namespace marbleth
