#pragma once
#include <cstdint>

namespace marbleth {

// The clock of the frame loop: the current frame's number and length, and
// the game time so far. Written only by the engine at the start of a frame.
struct FrameTime {
  float deltaTime = 0;
  double time = 0;
  uint64_t frame = 0;
};

}  // namespace marbleth
