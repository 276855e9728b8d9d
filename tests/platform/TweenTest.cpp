#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  TestDriver driver;
  std::vector<float> values;
  int completed = 0;
};

TEST_F(TweenTest, AValueRunsOnFrameTimeAndCompletesOnce) {
  Tween::Value(10, 20, 1)->OnUpdate([this](float v) { values.push_back(v); }).OnComplete([this] {
    ++completed;
  });
  driver.Step(0.25f);
  driver.Step(0.5f);
  EXPECT_EQ(completed, 0);
  driver.Step(0.5f);  // past the end: clamped
  driver.Step(0.5f);
  EXPECT_EQ(values, (std::vector<float>{12.5f, 17.5f, 20}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(driver.engine().tweens().Count(), 0u);
}

TEST_F(TweenTest, EaseDelayAndKill) {
  auto eased = Tween::Value(0, 1, 1);
  eased->SetEase(Ease::InQuad).SetDelay(0.5f).OnUpdate([this](float v) { values.push_back(v); });
  driver.Step(0.25f);
  EXPECT_TRUE(values.empty());
  driver.Step(0.75f);  // half-way once the delay is over
  ASSERT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(values[0], 0.25f);

  eased->OnComplete([this] { ++completed; });
  eased->Kill();
  EXPECT_FALSE(eased->IsActive());
  driver.Step(1);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(completed, 0) << "a killed tween does not complete";
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack,
                 Ease::InBack, Ease::OutCubic, Ease::InOutSine}) {
    EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-5) << static_cast<int>(e);
    EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-5) << static_cast<int>(e);
  }
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.f) << "overshoots";
}

TEST_F(TweenTest, MoveFollowsThePathInEqualTimes) {
  Node* n = driver.engine().sceneRoot()->CreateChild("Mover");
  n->SetAnchoredPosition({0, 0});
  Tween::MovePath(n, {{100, 0}, {100, 100}}, 1)->OnComplete([this] { ++completed; });
  driver.Step(0.25f);
  EXPECT_EQ(n->anchoredPosition(), (Vec2{50, 0}));
  driver.Step(0.5f);
  EXPECT_EQ(n->anchoredPosition(), (Vec2{100, 50}));
  driver.Step(0.25f);
  EXPECT_EQ(n->anchoredPosition(), (Vec2{100, 100}));
  EXPECT_EQ(completed, 1);

  Tween::Scale(n, {2, 2, 1}, 0.5f);
  driver.Step(0.25f);
  EXPECT_EQ(n->localScale(), (Vec3{1.5f, 1.5f, 1}));
}

TEST_F(TweenTest, ATweenOnANodeDiesWithTheNode) {
  Node* n = driver.engine().sceneRoot()->CreateChild("Mover");
  Node* child = n->CreateChild("Child");
  Tween::Move(n, {100, 0}, 1)->OnComplete([this] { ++completed; });
  Tween::Move(child, {100, 0}, 1)->OnComplete([this] { ++completed; });
  driver.Step(0.1f);
  driver.engine().Destroy(n);
  driver.StepFrames(90);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(driver.engine().tweens().Count(), 0u);

  Node* other = driver.engine().sceneRoot()->CreateChild("Other");
  Tween::Move(other, {10, 0}, 1)->OnComplete([this] { ++completed; });
  Tween::KillAll(other);
  driver.Step(2);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(other->anchoredPosition(), (Vec2{0, 0}));
}

TEST_F(TweenTest, ACompleteCallbackMayStartTheNextTween) {
  Tween::Value(0, 1, 0.5f)->OnComplete([this] {
    ++completed;
    Tween::Value(0, 1, 0.5f)->OnComplete([this] { ++completed; });
  });
  driver.Step(0.5f);
  EXPECT_EQ(completed, 1);
  driver.Step(0.5f);
  EXPECT_EQ(completed, 2);
}

}  // namespace
}  // namespace marbleth
