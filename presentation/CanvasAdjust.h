#pragma once
#include "platform/Behaviour.h"
#include "platform/CanvasScaler.h"

namespace marbleth {

// Fits the 1080 x 1920 reference canvas to the screen when it starts:
// screens taller than 16:9 fit the canvas width to the screen width, others
// fit the reference height to the safe area's height. Starts before every
// other component, the save store included, so that sizes read at start-up
// are final.
class CanvasAdjust : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -3;

  CanvasScaler canvasScaler;

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Start() override { CalculateCanvas(); }

  void CalculateCanvas();
  // The scale factor for a screen of that size and safe-area height; 0 for
  // an empty screen.
  static float ScaleFactorFor(float screenWidth, float screenHeight, float safeAreaHeight);
};

}  // namespace marbleth
