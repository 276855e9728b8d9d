#pragma once
#include <string>

namespace marbleth {

// What a platform needs from the game it runs. The platforms know no game
// code: the program's entry point hands them the game through this.
class IGame {
 public:
  virtual ~IGame() = default;
  // Registers the game's scenes and opens the first one; called once, after
  // the platform's services are installed and its saved files are loaded.
  virtual void Boot() = 0;
  // The canvas scale factor for a screen of that size and safe-area height
  // (device pixels); 0 keeps the current one.
  virtual float CanvasScaleFactor(float screenWidth, float screenHeight,
                                  float safeAreaHeight) const = 0;
  // The device's secret for the game's own service, "" when there is none.
  virtual std::string DeviceSecret() = 0;
};

}  // namespace marbleth
