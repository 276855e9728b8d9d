/*
 * Checks how an Animator plays named clips on frame time and when it reports their end. A clip is
 * a duration, a function that applies progress from 0 to 1 to the node, and the name of an end
 * event, empty for none. The clips here write the canvas group's alpha, so a test can read
 * progress from it. Only a clip that runs to its end fires its event; replacing it or hiding the
 * node drops the event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    popUp = driver.engine().sceneRoot()->CreateChild("PopUp");
    group = popUp->AddCanvasGroup();
    animator = popUp->AddAnimator();
    animator->AddClip("fade", {0.5f, [](Node* n, float t) { n->canvasGroup()->SetAlpha(t); }, ""});
    animator->AddClip("Hide", {0.3f, [](Node* n, float t) { n->canvasGroup()->SetAlpha(1 - t); },
                               "DestroyPopUp"});
    // The callback destroys the node that owns the animator calling it, so popUp, group and
    // animator must not be used after it has run.
    animator->OnEvent("DestroyPopUp", [this] {
      events.push_back("DestroyPopUp");
      driver.engine().Destroy(popUp);
    });
  }

  TestDriver driver;
  Node* popUp = nullptr;
  CanvasGroup* group = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> events;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipOnFrameTime) {
  EXPECT_TRUE(animator->SetTrigger("fade"));
  // The trigger applies progress 0 at once, before a frame passes.
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_EQ(animator->Playing(), "fade");
  driver.Step(0.25f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  // The total of 0.75 seconds overshoots the 0.5-second clip, so progress must stop at 1.
  driver.Step(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(animator->SetTrigger("unknown"));
}

TEST_F(AnimatorTest, TheEndEventOfHideCallsBackOnceAndMayRemoveThePopUp) {
  // The handle turns false when the node is destroyed, so it can still be tested when the raw
  // pointer cannot.
  NodeHandle handle = popUp->Handle();
  animator->SetTrigger("Hide");
  driver.Step(0.2f);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(handle);
  driver.Step(0.2f);
  EXPECT_EQ(events, (std::vector<std::string>{"DestroyPopUp"}));
  EXPECT_FALSE(handle);
  driver.StepFrames(2);  // the engine lets go of the removed animator
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimatorTest, AnAnimatorMadeByAnEndEventStepsFromTheNextFrame) {
  Node* next = nullptr;
  animator->OnEvent("DestroyPopUp", [&] {
    next = driver.engine().sceneRoot()->CreateChild("Next");
    next->AddCanvasGroup();
    next->AddAnimator()->AddClip(
        "fade", {0.1f, [](Node* n, float t) { n->canvasGroup()->SetAlpha(t); }, ""});
    next->animator()->SetTrigger("fade");
  });
  animator->SetTrigger("Hide");
  driver.Step(0.3f);
  ASSERT_NE(next, nullptr);
  // The 0.3-second frame that created this animator is longer than its 0.1-second clip, so alpha 0
  // shows that the frame was not counted for it.
  EXPECT_FLOAT_EQ(next->canvasGroup()->alpha(), 0);
  driver.Step(0.1f);
  EXPECT_FLOAT_EQ(next->canvasGroup()->alpha(), 1);
}

TEST_F(AnimatorTest, ATriggerReplacesThePlayingClip) {
  animator->SetTrigger("Hide");
  driver.Step(0.2f);
  animator->SetTrigger("fade");
  // The two steps add up to 0.7 seconds, past the 0.3 of Hide and the 0.5 of fade, so Hide would
  // have ended had it still been running.
  driver.Step(0.2f);
  driver.Step(0.5f);
  EXPECT_TRUE(events.empty()) << "the replaced clip never ends";
  EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(AnimatorTest, ANodeHiddenMidClipStartsFromItsFirstStateAndNeverEndsTheOldClip) {
  animator->SetTrigger("Hide");
  driver.Step(0.15f);
  // Half of 0.3 seconds has passed, so alpha is 1 - 0.5.
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  popUp->SetActive(false);
  driver.Step(1);
  EXPECT_FALSE(animator->IsPlaying());
  popUp->SetActive(true);
  driver.Step(1);
  EXPECT_TRUE(events.empty()) << "the interrupted clip's end event never fires";
  // Hide's first state is alpha 1 - 0 = 1, so showing the node again undoes the half-finished
  // fade.
  EXPECT_FLOAT_EQ(group->alpha(), 1) << "back at the clip's first state";
}

TEST_F(AnimatorTest, TheDefaultClipPlaysFromTheStartWheneverTheNodeIsShown) {
  animator->SetDefaultClip("fade");
  EXPECT_EQ(animator->Playing(), "fade") << "shown and idle: it starts now";
  driver.Step(0.25f);
  animator->SetTrigger("Hide");
  // Hiding and showing the node drops Hide and starts the default clip from alpha 0, not from the
  // 0.5 it had reached.
  popUp->SetActive(false);
  popUp->SetActive(true);
  EXPECT_EQ(animator->Playing(), "fade");
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  driver.Step(1);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace marbleth
