#pragma once
#include <string>

#include "platform/IGame.h"

namespace marbleth {

// The game as the web platform runs it: its scenes, its fit of the canvas
// to the window and the device secret it keeps.
class WebGame : public IGame {
 public:
  void Boot() override;
  float CanvasScaleFactor(float screenWidth, float screenHeight,
                          float safeAreaHeight) const override;
  std::string DeviceSecret() override;
};

}  // namespace marbleth
