#pragma once
#include "platform/IDevice.h"

namespace marbleth {

// The screen as the fitting components see it: pixel size and safe area
// (y from the bottom) from the device, or the engine's screen with a full
// safe area when no device is installed.
struct ScreenMetrics {
  // Height over width of a 16:9 portrait screen; taller screens fit width.
  static constexpr float kTallRatio = 1.7777778f;

  float width = 0;
  float height = 0;
  ScreenRect safeArea;

  static ScreenMetrics Current();
  // Whether a screen of that size is taller than 16:9 (false when empty);
  // such screens fit the canvas to their width.
  static bool IsTall(float screenWidth, float screenHeight) {
    return screenWidth > 0 && screenHeight / screenWidth > kTallRatio;
  }
};

}  // namespace marbleth
