#pragma once
#include <string>

#include "platform/IDevice.h"

namespace marbleth {

// The browser as a device: an id kept in localStorage, the language of
// navigator.language, the build's version, and the window size and safe
// area that the page reports (device pixels).
class WebDevice : public IDevice {
 public:
  WebDevice();

  std::string DeviceId() const override { return deviceId_; }
  std::string SystemLanguage() const override { return language_; }
  std::string AppVersion() const override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  ScreenRect SafeArea() const override;
  std::string ServiceBaseUrl() const override { return baseUrl_; }
  // The Screen Wake Lock, where the browser has one (web/lib/webDevice.js).
  void KeepScreenAwake(bool awake) override;
  // The system's reduced-motion setting, (prefers-reduced-motion: reduce);
  // follows a change made while the game runs.
  bool PrefersReducedMotion() const override;
  // The page's "online" events so far (web/lib/webDevice.js).
  int OnlineReturns() const override;

  // New window size and safe area from the page.
  void SetScreen(int width, int height, ScreenRect safeArea);

  // English name of the language of a BCP 47 tag ("de-AT" -> "German");
  // "Unknown" for languages the game has no name for.
  static std::string LanguageName(const std::string& tag);

 private:
  std::string deviceId_;
  std::string language_;
  std::string baseUrl_;
  int width_ = 1080;
  int height_ = 1920;
  ScreenRect safeArea_{};
};

}  // namespace marbleth
