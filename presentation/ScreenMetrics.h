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
  // Height / width (0 for an empty screen).
  float Ratio() const { return width > 0 ? height / width : 0.f; }
};

}  // namespace marbleth
