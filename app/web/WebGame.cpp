#include "app/web/WebGame.h"

#include "content/GameSetup.h"
#include "online/DeviceIdentity.h"
#include "presentation/CanvasAdjust.h"

namespace marbleth {

void WebGame::Boot() {
  GameSetup::Boot();
}

float WebGame::CanvasScaleFactor(float screenWidth, float screenHeight,
                                 float safeAreaHeight) const {
  // The same fit as CanvasAdjust at start-up, again for every new size.
  return CanvasAdjust::ScaleFactorFor(screenWidth, screenHeight, safeAreaHeight);
}

std::string WebGame::DeviceSecret() {
  return DeviceIdentity::DeviceSecret();
}

}  // namespace marbleth
