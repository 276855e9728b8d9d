/*
 * Turns the current screen metrics into one positive scale factor and hands it to the canvas
 * scaler.
 */
#include "presentation/CanvasAdjust.h"

#include "core/GameConsts.h"
#include "presentation/ScreenMetrics.h"

namespace marbleth {

float CanvasAdjust::ScaleFactorFor(float screenWidth, float screenHeight, float safeAreaHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 0;
  if (ScreenMetrics::IsTall(screenWidth, screenHeight)) {
    // With the 1080 wide reference, a tall screen 1440 wide gives 1440 / 1080, about 1.33.
    return screenWidth / GameConsts::REFERENCE_RESOLUTION_WIDTH;
  }
  // An empty safe area on a non-empty screen gives 0 here, which CalculateCanvas ignores.
  return safeAreaHeight / GameConsts::REFERENCE_RESOLUTION_HEIGHT;
}

void CanvasAdjust::CalculateCanvas() {
  ScreenMetrics screen = ScreenMetrics::Current();
  float factor = ScaleFactorFor(screen.width, screen.height, screen.safeArea.height);
  // An empty screen or safe area leaves the previous factor in place.
  if (factor > 0) canvasScaler.SetScaleFactor(factor);
}

}  // namespace marbleth
