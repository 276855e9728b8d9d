/*
 * Takes a fresh snapshot of the screen on each call; a caller that keeps one does not see later
 * size changes.
 */
#include "presentation/ScreenMetrics.h"

#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

ScreenMetrics ScreenMetrics::Current() {
  ScreenMetrics m;
  if (IDevice* device = Platform::Get().device) {
    m.width = static_cast<float>(device->ScreenWidth());
    m.height = static_cast<float>(device->ScreenHeight());
    m.safeArea = device->SafeArea();
  } else {
    m.width = static_cast<float>(Engine::Get().screenWidth());
    m.height = static_cast<float>(Engine::Get().screenHeight());
    // With no insets, safe-area anchors come out as the full 0 to 1.
    m.safeArea = {0, 0, m.width, m.height};
  }
  return m;
}

}  // namespace marbleth
