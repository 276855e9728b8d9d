#pragma once
#include <string>

#include "platform/IDevice.h"

namespace marbleth {

// A phone of settable size, language and safe area.
class HeadlessDevice : public IDevice {
 public:
  std::string DeviceId() const override { return deviceId; }
  std::string SystemLanguage() const override { return systemLanguage; }
  std::string AppVersion() const override { return appVersion; }
  int ScreenWidth() const override { return width; }
  int ScreenHeight() const override { return height; }
  ScreenRect SafeArea() const override {
    if (safeArea.width > 0) return safeArea;
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  std::string ServiceBaseUrl() const override { return serviceBaseUrl; }
  void KeepScreenAwake(bool awake) override { screenKeptAwake = awake; }
  bool PrefersReducedMotion() const override { return reducedMotion; }
  int OnlineReturns() const override { return onlineReturns; }

  std::string deviceId = "headless-device-0001";
  std::string systemLanguage = "English";
  std::string appVersion = "1.0.0";
  int width = 1080;
  int height = 1920;
  ScreenRect safeArea{};
  std::string serviceBaseUrl = "http://marbleth.test";
  bool screenKeptAwake = false;
  bool reducedMotion = false;
  int onlineReturns = 0;
};

}  // namespace marbleth
