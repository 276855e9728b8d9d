#pragma once
#include <string>

namespace marbleth {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, y from the bottom
};

class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual std::string DeviceId() const = 0;
  // System language as an English language name ("German", "Hebrew", ...).
  virtual std::string SystemLanguage() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual ScreenRect SafeArea() const = 0;
  // Base address of the game's own service ("http://localhost:8080").
  virtual std::string ServiceBaseUrl() const = 0;
  // Keeps the screen from dimming and locking while `awake` is true (where
  // the device can; elsewhere nothing happens); the platform asks again
  // after the app comes back from the background.
  virtual void KeepScreenAwake(bool awake) { (void)awake; }
  // The system asks for reduced motion (slides and shakes become fades, no
  // animation longer than 0.3 s). False where the platform cannot tell.
  virtual bool PrefersReducedMotion() const { return false; }
  // How many times the device has come back online since the app started
  // (the network went away and returned); 0 where the platform cannot tell.
  virtual int OnlineReturns() const { return 0; }
};

}  // namespace marbleth
