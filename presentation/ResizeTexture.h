#pragma once
#include "platform/Behaviour.h"
#include "platform/CanvasScaler.h"

namespace marbleth {

class Node;

// Scales a full-screen picture laid out for the 1080 x 1920 reference so
// that it covers the whole screen at the current canvas scale: on screens up
// to 16:9 it grows to the screen width, on taller ones to the screen height.
// Runs when it starts, after the canvas scale has been set.
class ResizeTexture : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -2;

  Node* rectTransform = nullptr;  // its own node, taken at start
  CanvasScaler mainCanvas;

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Start() override;

  void SetResizeTexture();
  // The uniform scale for that screen and canvas scale factor (1 when either
  // is empty).
  static float CoverScale(float screenWidth, float screenHeight, float canvasScaleFactor);
};

}  // namespace marbleth
