#pragma once
#include "platform/Engine.h"

namespace marbleth {

// The canvas's scaler: screen pixels per reference-canvas unit. A thin view
// of the engine's canvas scale factor, so every copy refers to the one
// canvas. Setting a factor that is not above zero is ignored.
class CanvasScaler {
 public:
  float scaleFactor() const { return Engine::Get().canvasScaleFactor(); }
  void SetScaleFactor(float factor) { Engine::Get().SetCanvasScaleFactor(factor); }
};

}  // namespace marbleth
