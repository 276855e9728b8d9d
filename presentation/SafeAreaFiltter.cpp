/*
 * Turns the safe area from pixels into fractions of the screen and sets them as the node's
 * anchors, anew on each SetSafeArea call.
 */
#include "presentation/SafeAreaFiltter.h"

#include "platform/Node.h"
#include "presentation/ScreenMetrics.h"

namespace marbleth {

SafeAreaFiltter::Anchors SafeAreaFiltter::AnchorsFor(const ScreenRect& safeArea, float screenWidth,
                                                     float screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {{0, 0}, {1, 1}};
  // On a 1000 x 2000 screen, a safe area with y 100 and height 1800 gives y anchors 0.05 and 0.95.
  Vec2 min{safeArea.x / screenWidth, safeArea.y / screenHeight};
  Vec2 max{(safeArea.x + safeArea.width) / screenWidth,
           (safeArea.y + safeArea.height) / screenHeight};
  return {min, max};
}

void SafeAreaFiltter::SetSafeArea() {
  ScreenMetrics screen = ScreenMetrics::Current();
  Anchors anchors = AnchorsFor(screen.safeArea, screen.width, screen.height);
  node()->SetAnchors(anchors.min, anchors.max);
}

}  // namespace marbleth
