#include <gtest/gtest.h>

#include "platform/headless/TestDriver.h"
#include "presentation/CanvasAdjust.h"
#include "presentation/ResizeTexture.h"

namespace marbleth {
namespace {

struct CoverCase {
  const char* name;
  int width, height;
  float expectedScale;
};

class ResizeTextureTest : public ::testing::TestWithParam<CoverCase> {};

// The picture is made before the canvas fitter, so only the execution order
// makes it read the final canvas scale.
TEST_P(ResizeTextureTest, CoversTheScreenAtTheFittedCanvasScale) {
  const CoverCase& c = GetParam();
  TestDriver driver;
  driver.platform().device.width = c.width;
  driver.platform().device.height = c.height;
  driver.engine().SetScreen(c.width, c.height);
  Node* canvas = driver.engine().sceneRoot()->CreateChild("Canvas");
  canvas->SetStretch();
  Node* picture = canvas->CreateChild("Background");
  picture->SetFixed({0.5f, 0.5f}, {1080, 1920});
  auto* resize = picture->AddBehaviour<ResizeTexture>();
  canvas->AddBehaviour<CanvasAdjust>();

  driver.Step();

  EXPECT_EQ(resize->rectTransform, picture);
  Vec3 scale = picture->localScale();
  EXPECT_NEAR(scale.x, c.expectedScale, 1e-4f);
  EXPECT_NEAR(scale.y, c.expectedScale, 1e-4f);
  EXPECT_EQ(scale.z, 0.f);
  // Covered: the scaled picture is at least as large as the canvas.
  Vec2 canvasSize = driver.engine().canvasSize();
  EXPECT_GE(1080 * scale.x + 1e-2f, canvasSize.x);
  EXPECT_GE(1920 * scale.y + 1e-2f, canvasSize.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResizeTextureTest,
                         ::testing::Values(CoverCase{"Phone1080x2400", 1080, 2400, 1.25f},
                                           CoverCase{"Tablet1536x2048", 1536, 2048, 4.f / 3.f},
                                           CoverCase{"Reference", 1080, 1920, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marbleth
