#include <gtest/gtest.h>

#include "content/SaveManagerComponent.h"
#include "platform/headless/TestDriver.h"
#include "presentation/CanvasAdjust.h"

namespace marbleth {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  ScreenRect safeArea;  // empty: the whole screen
  float expectedScale;
};

class CanvasAdjustTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasAdjustTest, SetsTheCanvasScaleWhenItStarts) {
  const ScreenCase& c = GetParam();
  TestDriver driver;
  driver.platform().device.width = c.width;
  driver.platform().device.height = c.height;
  driver.platform().device.safeArea = c.safeArea;
  driver.engine().SetScreen(c.width, c.height);
  driver.engine().sceneRoot()->CreateChild("Canvas")->AddBehaviour<CanvasAdjust>();
  EXPECT_FLOAT_EQ(driver.engine().canvasScaleFactor(), 1.f) << "nothing before start";

  driver.Step();

  EXPECT_NEAR(driver.engine().canvasScaleFactor(), c.expectedScale, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasAdjustTest,
    ::testing::Values(
        // Taller than 16:9: the width decides, the safe area does not matter.
        ScreenCase{"Phone1080x2400", 1080, 2400, {0, 80, 1080, 2240}, 1.f},
        ScreenCase{"Phone1440x3200", 1440, 3200, {}, 1440.f / 1080.f},
        // Wider than 16:9: the safe area's height decides.
        ScreenCase{"Tablet1536x2048", 1536, 2048, {0, 40, 1536, 1968}, 1968.f / 1920.f},
        ScreenCase{"TabletFullSafeArea", 1536, 2048, {}, 2048.f / 1920.f},
        // Exactly 16:9 is not taller than 16:9.
        ScreenCase{"Exactly16x9", 1080, 1920, {0, 0, 1080, 1824}, 1824.f / 1920.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands in for the save store, which starts before the game's other
// components; it must already see the fitted canvas.
class EarlyStarter : public Behaviour {
 public:
  int ExecutionOrder() const override { return SaveManagerComponent::kExecutionOrder; }
  void Start() override { scaleAtStart = Engine::Get().canvasScaleFactor(); }
  float scaleAtStart = 0;
};

TEST(CanvasAdjustOrderTest, FitsTheCanvasBeforeTheSaveStoreStarts) {
  TestDriver driver;
  driver.platform().device.width = 1440;
  driver.platform().device.height = 3200;
  driver.engine().SetScreen(1440, 3200);
  auto* early = driver.engine().sceneRoot()->CreateChild("Store")->AddBehaviour<EarlyStarter>();
  driver.engine().sceneRoot()->CreateChild("Canvas")->AddBehaviour<CanvasAdjust>();

  driver.Step();

  EXPECT_FLOAT_EQ(early->scaleAtStart, 1440.f / 1080.f);
}

}  // namespace
}  // namespace marbleth
