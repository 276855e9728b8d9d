/*
 * Divides the screen size by the canvas scale to get canvas units, then scales the node by their
 * ratio to the reference size.
 */
#include "presentation/ResizeTexture.h"

#include "core/GameConsts.h"
#include "platform/Node.h"
#include "presentation/ScreenMetrics.h"

namespace marbleth {

void ResizeTexture::Start() {
  rectTransform = node();
  SetResizeTexture();
}

// At canvas factor 1, a 1080 x 2400 screen is tall and gives 2400 / 1920 = 1.25.
float ResizeTexture::CoverScale(float screenWidth, float screenHeight, float canvasScaleFactor) {
  if (screenWidth <= 0 || screenHeight <= 0 || canvasScaleFactor <= 0) return 1;
  if (!ScreenMetrics::IsTall(screenWidth, screenHeight)) {
    return screenWidth / canvasScaleFactor / GameConsts::REFERENCE_RESOLUTION_WIDTH;
  }
  return screenHeight / canvasScaleFactor / GameConsts::REFERENCE_RESOLUTION_HEIGHT;
}

void ResizeTexture::SetResizeTexture() {
  // Lets the method work when called before Start.
  if (!rectTransform) rectTransform = node();
  ScreenMetrics screen = ScreenMetrics::Current();
  float s = CoverScale(screen.width, screen.height, mainCanvas.scaleFactor());
  rectTransform->SetLocalScale({s, s, 0});
}

}  // namespace marbleth
