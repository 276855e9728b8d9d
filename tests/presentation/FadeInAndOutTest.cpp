/*
 * Steps a panel through its fades and reads the canvas group's alpha between frames. Activating
 * the panel starts a fade-in, FadeOut starts the way back, and its argument asks for the panel to
 * be deactivated at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/TestDriver.h"
#include "presentation/FadeInAndOut.h"

namespace marbleth {
namespace {

class FadeInAndOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = driver.engine().sceneRoot()->CreateChild("Panel");
    // Off before the behaviour is added, so that the SetActive(true) in a test is the activation
    // that starts the fade.
    panel->SetActive(false);
    fade = panel->AddBehaviour<FadeInAndOut>();
    fade->fadeIn = true;
    fade->fadeOut = true;
  }
  float alpha() const { return panel->canvasGroup()->alpha(); }

  TestDriver driver;
  Node* panel = nullptr;
  FadeInAndOut* fade = nullptr;
};

TEST_F(FadeInAndOutTest, ActivationFadesInLinearlyOverFadeInTime) {
  panel->SetActive(true);
  ASSERT_NE(panel->canvasGroup(), nullptr);
  EXPECT_LT(alpha(), 0.1f);

  // Half the alpha at 0.15 s fits a fade of about 0.3 s; the tolerance allows for whole frames.
  driver.Advance(0.15);
  EXPECT_NEAR(alpha(), 0.5f, 0.07f);
  driver.Advance(0.2);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
}

TEST_F(FadeInAndOutTest, FadeOutReachesZeroInAboutFadeOutTimeThenDeactivates) {
  fade->fadeIn = false;
  panel->SetActive(true);
  driver.Step();

  fade->FadeOut(true);
  EXPECT_GT(alpha(), 0.9f);
  driver.Advance(0.15);
  EXPECT_NEAR(alpha(), 0.5f, 0.07f);
  driver.Advance(0.1);
  EXPECT_TRUE(panel->ActiveSelf()) << "still fading at 0.25 s";
  EXPECT_GT(alpha(), 0.f);
  driver.Advance(0.1);
  EXPECT_FLOAT_EQ(alpha(), 0.f);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(FadeInAndOutTest, FadeOutDuringFadeInOnlyEverGoesDown) {
  panel->SetActive(true);
  driver.Advance(0.1);

  fade->FadeOut(true);
  std::vector<float> seen;
  // The cap of 30 frames ends the loop even if the panel stays active; the check after it then
  // fails.
  for (int i = 0; i < 30 && panel->ActiveSelf(); ++i) {
    seen.push_back(alpha());
    driver.Step();
  }
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]) << "frame " << i;
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(alpha(), 0.f);
}

TEST_F(FadeInAndOutTest, ASecondFadeOutRestartsTheFadeInsteadOfEndingOnTheFirstOnesTime) {
  fade->fadeIn = false;
  panel->SetActive(true);
  fade->FadeOut(true);
  driver.Advance(0.2);
  fade->FadeOut(true);  // a second tap on close
  driver.Advance(0.2);
  // 0.4 s after the first call but 0.2 s after the second: the first fade would be over by now,
  // the restarted one is not.
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_GT(alpha(), 0.f);
  driver.Advance(0.15);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(FadeInAndOutTest, WithoutFadeOutAnAskedDeactivationHappensAtOnce) {
  fade->fadeOut = false;
  panel->SetActive(true);
  driver.Advance(0.4);

  fade->FadeOut(false);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  fade->FadeOut(true);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(FadeInAndOutTest, ReactivationFadesInAgain) {
  panel->SetActive(true);
  driver.Advance(0.4);
  panel->SetActive(false);
  panel->SetActive(true);
  // No frame passes between the two calls, yet alpha is back near 0 from 1.
  EXPECT_LT(alpha(), 0.1f);
  driver.Advance(0.4);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
}

}  // namespace
}  // namespace marbleth
