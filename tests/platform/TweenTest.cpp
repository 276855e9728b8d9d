/*
 * Drives tweens with hand-set frame times and checks the values, node positions and completion
 * counts that come out. Tweens started through the static Tween calls join the driver's engine and
 * advance when the driver steps. Callbacks write into the fixture's `values` and `completed`;
 * Count() then tells whether the engine has let finished or killed tweens go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

// GoogleTest builds a new fixture for each test, so the engine and both records start fresh.
// Callbacks may capture `this` because the driver that steps them lives in the same object.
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
  // Elapsed times of 0.25 s and 0.75 s give 10 + 10 * 0.25 = 12.5 and 17.5. The third step reaches
  // 1.25 s and reports the end value 20 once; the fourth adds nothing.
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
  // 1 s has passed by now; less the 0.5 s delay that is half of the tween, and InQuad squares it:
  // 0.5 * 0.5 = 0.25.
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
  // The list leaves out the starting point: the path runs from the node's present position (0, 0).
  // Two legs share 1 s, so 0.25 s is half of the first leg and 0.75 s half of the second.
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
  // Outlasts the 1 s tweens, so a surviving one, on the node or on its child, would have completed
  // by now.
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
  // The second tween is added while the engine is stepping the first. It must not receive the
  // running step as well: with those 0.5 s it would end at once and `completed` would be 2 after
  // the first step.
  Tween::Value(0, 1, 0.5f)->OnComplete([this] {
    ++completed;
    Tween::Value(0, 1, 0.5f)->OnComplete([this] { ++completed; });
  });
  driver.Step(0.5f);
  EXPECT_EQ(completed, 1);
  driver.Step(0.5f);
  EXPECT_EQ(completed, 2);
}

// Stands for a screen controller whose tween callbacks touch its members.
class Owner : public Behaviour {
 public:
  int updates = 0;
};

TEST_F(TweenTest, AValueTweenBoundToAnOwnerDiesWithIt) {
  Node* screen = driver.engine().sceneRoot()->CreateChild("Screen");
  auto* owner = screen->AddBehaviour<Owner>();
  Tween::Value(0, 1, 1)
      .get()
      ->BindTo(owner)
      .OnUpdate([owner](float) { ++owner->updates; })
      .OnComplete([this] { ++completed; });
  Node* label = driver.engine().sceneRoot()->CreateChild("Label");
  Tween::Value(0, 1, 1)->BindTo(label).OnUpdate([this](float v) { values.push_back(v); });
  driver.Step(0.25f);
  EXPECT_EQ(owner->updates, 1);

  driver.engine().Destroy(screen);  // frees the owner at the end of this frame
  driver.engine().Destroy(label);
  driver.StepFrames(90);  // ASan reports a callback on the freed owner
  // From here `owner` dangles, so the checks read the fixture's records and not owner->updates.
  // `values` holds 2: one update at 0.25 s and one in the first frame after Destroy.
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(values.size(), 2u) << "the frame of the destroy still steps";
  EXPECT_EQ(driver.engine().tweens().Count(), 0u);
}

struct LoopCase {
  const char* name;
  LoopType type;
  std::vector<float> expected;  // after each quarter second
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysAgainTheChosenWayAndCompletesAfterTheLast) {
  const LoopCase& c = GetParam();
  auto t = Tween::Value(0, 100, 0.5f);
  t->SetLoops(3, c.type).OnUpdate([this](float v) { values.push_back(v); }).OnComplete([this] {
    ++completed;
  });
  // Each loop takes two steps. Restart shows 0 at 0.5 s, since the boundary already belongs to the
  // next loop, while Yoyo shows 100 there and turns back. The last loop stops on its end, 100;
  // steps 7 and 8 add no value and no second completion.
  driver.StepFrames(8, 0.25f);
  EXPECT_EQ(values, c.expected);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->completedLoops(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"Restart", LoopType::Restart, {50, 0, 50, 0, 50, 100}},
                      LoopCase{"Yoyo", LoopType::Yoyo, {50, 100, 50, 0, 50, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, AnEndlessLoopRunsUntilKilled) {
  auto t = Tween::Value(0, 1, 0.1f);
  t->SetLoops(-1, LoopType::Yoyo).OnComplete([this] { ++completed; });
  driver.StepFrames(600);
  EXPECT_TRUE(t->IsActive());
  EXPECT_GT(t->completedLoops(), 90);
  t->Kill();
  driver.Step();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(driver.engine().tweens().Count(), 0u);
}

TEST_F(TweenTest, MoveToFliesAcrossParentsOntoTheTargetsPlace) {
  Node* root = driver.engine().sceneRoot();
  Node* button = root->CreateChild("Button");
  button->SetFixed({0, 0}, {200, 100}, {100, 100});  // bottom-left corner at (100, 100)
  Node* coin = button->CreateChild("Coin");
  coin->SetFixed({0.5f, 0.5f}, {50, 50});
  Node* header = root->CreateChild("Header");
  header->SetFixed({1, 1}, {300, 120});
  Node* counter = header->CreateChild("Counter");
  counter->SetFixed({0, 0.5f}, {80, 80}, {60, 0});  // centre at (880, 1860)
  ASSERT_EQ(coin->WorldRect().Center(), (Vec2{200, 150}));

  Tween::MoveTo(coin, counter, 1, {0, 0})->OnComplete([this] { ++completed; });
  driver.Step(0.5f);
  // Half-way between (200, 150) and (880, 1860) is (540, 1005). World centres are compared because
  // the coin and the counter have different parents, so their anchored positions do not share an
  // origin.
  Vec2 half = coin->WorldRect().Center();
  EXPECT_NEAR(half.x, 540, 0.01);
  EXPECT_NEAR(half.y, 1005, 0.01);
  counter->SetAnchoredPosition({0, 0});  // the goal moves: followed
  driver.Step(0.5f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(coin->Parent(), button) << "it stays in its own parent";
  EXPECT_NEAR(coin->WorldRect().Center().x, counter->WorldRect().Center().x, 0.01);
  EXPECT_NEAR(coin->WorldRect().Center().y, counter->WorldRect().Center().y, 0.01);

  Node* star = root->CreateChild("Star");
  star->SetFixed({0.5f, 0.5f}, {10, 10});  // centre (540, 960)
  Tween::MoveToPoint(star, {740, 960}, 1, {0, 400});
  // Start and goal both have y 960, so the rise to 960 + 400 / 2 = 1160 comes from the bend alone.
  driver.Step(0.5f);
  EXPECT_NEAR(star->WorldRect().Center().y, 1160, 0.01) << "half the bend at the middle";
}

}  // namespace
}  // namespace marbleth
