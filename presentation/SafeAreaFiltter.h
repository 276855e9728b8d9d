#pragma once
#include "platform/Behaviour.h"
#include "platform/IDevice.h"
#include "platform/Math.h"

namespace marbleth {

// Keeps its panel inside the screen's safe area: when it starts, the panel's
// anchors become the safe area in fractions of the screen. The panel is
// expected to stretch over its parent (a full-screen canvas) with no insets;
// its size delta and position are left as they are.
class SafeAreaFiltter : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -2;

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Start() override { SetSafeArea(); }

  void SetSafeArea();

  struct Anchors {
    Vec2 min;
    Vec2 max;
  };
  // Anchors of the safe area on a screen of that size (full screen when the
  // screen is empty).
  static Anchors AnchorsFor(const ScreenRect& safeArea, float screenWidth, float screenHeight);
};

}  // namespace marbleth
