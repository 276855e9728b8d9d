/*
 * Checks the shared helpers for delayed actions, fades, button locks, legal pages and save text.
 * The timed helpers run as routines on an owner behaviour, so most tests start one, advance game
 * time past chosen moments and look at the effect. Who owns the routine matters: a plain wait ends
 * with its owner, while the button lock must outlast the pop-up that holds the button. A fade may
 * run on one node and change a group on another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SaveJson.h"
#include "online/GameHelper.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"

namespace marbleth {
namespace {

// A screen-like owner of routines.
class Owner : public Behaviour {};

class UtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = driver.engine().sceneRoot()->CreateChild("Screen");
    owner = screen->AddBehaviour<Owner>();
    group = screen->AddCanvasGroup();
  }

  TestDriver driver;
  Node* screen = nullptr;
  Owner* owner = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(UtilitiesTest, WaitFunctionRunsOnceAfterItsGameTime) {
  int ran = 0;
  Utilities::WaitFunction(*owner, 1.0, [&] { ++ran; });
  // The two advances bracket the moment: 0.95 s is short of the 1.0 s delay and 1.05 s is past it.
  driver.Advance(0.95);
  EXPECT_EQ(ran, 0);
  driver.Advance(0.1);
  EXPECT_EQ(ran, 1);
  driver.Advance(2.0);
  EXPECT_EQ(ran, 1);
}

TEST_F(UtilitiesTest, WaitFunctionStopsWithItsOwner) {
  int ran = 0;
  Utilities::WaitFunction(*owner, 0.5, [&] { ++ran; });
  driver.Advance(0.2);
  // Switched off 0.2 s into a 0.5 s wait. Deactivation ends the routine for good, so the remaining
  // 0.3 s are not made up later.
  screen->SetActive(false);
  driver.Advance(1.0);
  screen->SetActive(true);
  driver.Advance(1.0);
  EXPECT_EQ(ran, 0) << "not resumed on reactivation either";

  screen->SetActive(false);
  EXPECT_FALSE(Utilities::WaitFunction(*owner, 0.1, [&] { ++ran; }).Running());
  driver.Advance(0.5);
  EXPECT_EQ(ran, 0) << "an inactive owner starts nothing";
}

// Asks for an end-of-frame action in its update; a later component updates
// after it in the same frame.
class Asker : public Behaviour {
 public:
  explicit Asker(std::vector<std::string>& log) : log_(log) {}
  void Update(float) override {
    // Update runs in each frame, so without this flag the later steps would add more entries to
    // the log.
    if (asked_) return;
    asked_ = true;
    log_.push_back("asker update");
    Utilities::WaitFrameFunction(*this, [this] { log_.push_back("end of frame"); });
  }

 private:
  std::vector<std::string>& log_;
  bool asked_ = false;
};

class LateUpdater : public Behaviour {
 public:
  explicit LateUpdater(std::vector<std::string>& log) : log_(log) {}
  // The higher order puts this update behind Asker's, which keeps the default order.
  int ExecutionOrder() const override { return 100; }
  void Update(float) override {
    // Writes just when exactly one entry is there, after Asker and before the end-of-frame action.
    // In any other order the line would be missing from the log.
    if (log_.size() == 1) log_.push_back("late update");
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(UtilitiesTest, WaitFrameFunctionRunsAfterEveryUpdateOfTheSameFrame) {
  std::vector<std::string> log;
  screen->AddBehaviour<Asker>(log);
  screen->AddBehaviour<LateUpdater>(log);
  driver.Step();  // start and first update
  const std::vector<std::string> expected = {"asker update", "late update", "end of frame"};
  EXPECT_EQ(log, expected);
  driver.StepFrames(3);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(UtilitiesTest, FadeInWaitsForItsLastFadeTimeAndStopsAtTheTarget) {
  group->SetAlpha(0);
  // The fade covers the last 0.2 s of a 0.5 s wait, so alpha starts to move at 0.3 s.
  Utilities::FadeIn(*owner, *group, 0.2f, 0.5f, 0.8f);
  driver.Advance(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.f) << "before the last 0.2 s";
  driver.Advance(0.15);  // 0.1 s left
  // At 0.4 s half of the fade time is left, and 0.1 / 0.2 gives 0.5. The rise aims at full alpha
  // and is cut off at 0.8, rather than being scaled to the target.
  EXPECT_NEAR(group->alpha(), 0.5f, 0.1f);
  driver.Advance(0.3);
  EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
}

TEST_F(UtilitiesTest, FadeOutToATargetKeepsTheGroupActiveUnlessAsked) {
  group->SetAlpha(1);
  Utilities::FadeOut(*owner, *group, 0.3f, 0.3f, false, 0.4f);
  driver.Advance(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 0.4f);
  EXPECT_TRUE(screen->ActiveSelf());
}

TEST_F(UtilitiesTest, FadeOnAnotherOwnerEndsQuietlyWhenTheGroupIsDestroyed) {
  Node* popUp = driver.engine().sceneRoot()->CreateChild("PopUp");
  CanvasGroup* popUpGroup = popUp->AddCanvasGroup();
  // The routine belongs to the screen, which stays alive, so destroying the pop-up does not end it
  // through its owner; the fade itself has to notice that its group is gone.
  RoutineHandle fade = Utilities::FadeOut(*owner, *popUpGroup, 0.3f, 0.3f, true);
  driver.Advance(0.1);
  driver.engine().Destroy(popUp);
  driver.Advance(0.5);
  EXPECT_FALSE(fade.Running());
}

// A pop-up with a button that locks itself for a second on every tap.
class ButtonLockTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    UtilitiesTest::SetUp();
    popUp = driver.engine().sceneRoot()->CreateChild("PopUp");
    popUp->SetStretch();
    Node* claim = popUp->CreateChild("Claim");
    claim->SetFixed({0.5f, 0.5f}, {300, 120});
    claim->AddImage();
    button = claim->AddButton();
    // Counts the tap before locking, so claims shows how many taps really reached the listener.
    button->AddListener([this] {
      ++claims;
      Utilities::DisableButtonAfterClick(*button);
    });
  }

  Node* popUp = nullptr;
  Button* button = nullptr;
  int claims = 0;
};

TEST_F(ButtonLockTest, TwoTapsWithinASecondReactOnce) {
  driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
  EXPECT_TRUE(driver.Tap("Claim"));
  EXPECT_FALSE(driver.Tap("Claim"));
  driver.Advance(0.9);
  // The refused taps do not restart the lock: it ends 1 s after the first tap, between the checks
  // at 0.9 s and 1.1 s.
  EXPECT_FALSE(driver.Tap("Claim"));
  EXPECT_EQ(claims, 1);

  driver.Advance(0.2);
  EXPECT_TRUE(driver.Tap("Claim"));
  EXPECT_EQ(claims, 2);
}

struct LockCase {
  const char* name;
  bool withHelper;
};

// Runs the same story with and without a GameHelper in the scene, since the lock has to work in
// both cases.
class ButtonLockOutlivesPopUpTest : public ButtonLockTest,
                                    public ::testing::WithParamInterface<LockCase> {};

TEST_P(ButtonLockOutlivesPopUpTest, ClosedPopUpGetsItsButtonBackAndADestroyedOneIsLeftAlone) {
  if (GetParam().withHelper) {
    driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
  }
  ASSERT_TRUE(driver.Tap("Claim"));
  // A routine on the pop-up would stop here and leave the button locked, so the unlock must run on
  // something that stays active.
  popUp->SetActive(false);  // the pop-up closes while the lock runs
  driver.Advance(1.1);
  EXPECT_TRUE(button->interactable());

  popUp->SetActive(true);
  ASSERT_TRUE(driver.Tap("Claim"));
  driver.engine().Destroy(popUp);
  driver.Advance(1.1);  // the unlock finds no button; nothing breaks
  EXPECT_EQ(driver.Find("Claim"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Owners, ButtonLockOutlivesPopUpTest,
                         ::testing::Values(LockCase{"OnGameHelper", true},
                                           LockCase{"WithoutGameHelper", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilitiesTest, LegalPagesOpenOnTheGamesSite) {
  // The base address ends in a slash, and the expected pages show that no second one is added.
  driver.platform().device.serviceBaseUrl = "https://marbleth.example/";
  Utilities::OpenTermOfUse();
  Utilities::OpenPrivacyPolicy();
  const std::vector<std::string> expected = {"https://marbleth.example/terms",
                                             "https://marbleth.example/privacy"};
  EXPECT_EQ(driver.platform().urlOpener.opened, expected);
}

TEST_F(UtilitiesTest, SaveTextFormsAreTheSaveStoresOwn) {
  SaveMap map;
  map.Set("coins", SaveValue(120));
  // Mixes one-, two- and four-byte UTF-8 characters, so the round trip below also covers text
  // outside ASCII.
  map.Set("name", SaveValue(std::string("Zoë 😀")));
  EXPECT_EQ(Utilities::ConvertToJsonString(map), SaveJson::ConvertToJsonString(map));
  std::string text = Utilities::ConvertToJsonString(map);
  EXPECT_EQ(Utilities::DecryptData(Utilities::EncryptData(text)), text);
}

}  // namespace
}  // namespace marbleth
