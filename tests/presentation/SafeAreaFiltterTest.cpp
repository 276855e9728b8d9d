/*
 * Checks that a panel's anchors follow the device's safe area, first through a stepped scene with
 * a fitted canvas and then by calling the anchor calculation directly. Anchors are fractions of
 * the screen, measured from the bottom left.
 */
#include <gtest/gtest.h>

#include "platform/headless/TestDriver.h"
#include "presentation/CanvasAdjust.h"
#include "presentation/SafeAreaFiltter.h"

namespace marbleth {
namespace {

TEST(SafeAreaFiltterTest, PanelKeepsInsideTheNotchAndHomeBar) {
  TestDriver driver;
  driver.platform().device.width = 1080;
  driver.platform().device.height = 2400;
  driver.platform().device.safeArea = {0, 60, 1080, 2220};  // 120 px notch at the top
  driver.engine().SetScreen(1080, 2400);
  Node* canvas = driver.engine().sceneRoot()->CreateChild("Canvas");
  canvas->SetStretch();
  canvas->AddBehaviour<CanvasAdjust>();
  Node* panel = canvas->CreateChild("SafePanel");
  panel->SetStretch();
  panel->AddBehaviour<SafeAreaFiltter>();

  driver.Step();

  EXPECT_FLOAT_EQ(panel->anchorMin().x, 0.f);
  EXPECT_FLOAT_EQ(panel->anchorMin().y, 60.f / 2400.f);
  EXPECT_FLOAT_EQ(panel->anchorMax().x, 1.f);
  // The top edge is 60 + 2220 = 2280, which leaves 2400 - 2280 = 120 px for the notch.
  EXPECT_FLOAT_EQ(panel->anchorMax().y, 2280.f / 2400.f);
  Rect r = panel->WorldRect();  // canvas scale 1 on this phone
  EXPECT_NEAR(r.y, 60.f, 1e-3f);
  EXPECT_NEAR(r.height, 2220.f, 1e-3f);
}

TEST(SafeAreaFiltterTest, AnchorsFollowASideInsetAndAnEmptyScreenKeepsFullAnchors) {
  auto landscape = SafeAreaFiltter::AnchorsFor({132, 63, 2172, 1107}, 2436, 1170);
  EXPECT_FLOAT_EQ(landscape.min.x, 132.f / 2436.f);
  EXPECT_FLOAT_EQ(landscape.min.y, 63.f / 1170.f);
  // The right edge is 132 + 2172 = 2304, so 132 px stay free on that side too; vertically 63 +
  // 1107 = 1170 reaches the top.
  EXPECT_FLOAT_EQ(landscape.max.x, 2304.f / 2436.f);
  EXPECT_FLOAT_EQ(landscape.max.y, 1170.f / 1170.f);

  // A screen of 0 by 0 would mean dividing by zero; the result is the full 0..1 range instead.
  auto empty = SafeAreaFiltter::AnchorsFor({}, 0, 0);
  EXPECT_EQ(empty.min, (Vec2{0, 0}));
  EXPECT_EQ(empty.max, (Vec2{1, 1}));
}

}  // namespace
}  // namespace marbleth
