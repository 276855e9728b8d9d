/*
 * Checks which button a tap reaches and whether its listeners fire. Each button logs its own name
 * when clicked, so the log shows who was hit and in what order. The tests then put blockers,
 * disabled buttons, canvas groups and sliding pointers in the way, using the driver's Tap and Drag
 * or raw pointer events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

using Log = std::vector<std::string>;

class ButtonTest : public ::testing::Test {
 protected:
  Node* MakeButton(const std::string& name, Node* parent = nullptr) {
    Node* n = (parent ? parent : driver.engine().sceneRoot())->CreateChild(name);
    // Centred on the parent, so buttons that are not moved afterwards lie exactly on top of each
    // other, the later one in front.
    n->SetFixed({0.5f, 0.5f}, {300, 120});
    n->AddImage();
    n->AddButton()->AddListener([this, name] { log.push_back(name); });
    return n;
  }

  // A full-screen image over everything made so far, as a pop-up's dimmer.
  Node* Blocker() {
    Node* n = driver.engine().sceneRoot()->CreateChild("Blocker");
    n->SetStretch();
    // Clear colour does not let taps through; that takes the raycast flag, which a later test
    // turns off.
    n->AddImage()->SetColor(Color::Clear());
    return n;
  }

  Vec2 CentreOf(Node* n) { return n->WorldRect().Center(); }

  TestDriver driver;
  Log log;
};

TEST_F(ButtonTest, ATapFiresTheListenersInOrder) {
  Node* play = MakeButton("Play");
  play->button()->AddListener([this] { log.push_back("second"); });
  EXPECT_TRUE(driver.Tap("Play"));
  EXPECT_EQ(log, (Log{"Play", "second"}));

  play->button()->RemoveAllListeners();
  // Tap still reports true without listeners: it tells that the button was clicked, not that
  // anything ran.
  EXPECT_TRUE(driver.Tap("Play"));
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ButtonTest, ATapUnderAnActiveFullScreenBlockerDoesNothing) {
  MakeButton("Play");
  Node* blocker = Blocker();
  EXPECT_FALSE(driver.Tap("Play"));
  EXPECT_TRUE(log.empty());

  driver.engine().ActivateButton(driver.Find("Play")->Id());
  driver.Step();
  EXPECT_TRUE(log.empty()) << "keyboard activation obeys the blocker too";

  blocker->SetActive(false);
  EXPECT_TRUE(driver.Tap("Play"));
  EXPECT_EQ(log, (Log{"Play"}));
}

TEST_F(ButtonTest, AButtonOnTheBlockerStillWorks) {
  MakeButton("Play");
  Node* blocker = Blocker();
  // As a child of the blocker, Close lies in front of it. The offset of 400 also keeps it off
  // Play, since both are only 120 high.
  MakeButton("Close", blocker)->SetAnchoredPosition({0, 400});
  EXPECT_TRUE(driver.Tap("Close"));
  EXPECT_FALSE(driver.Tap("Play"));
  EXPECT_EQ(log, (Log{"Close"}));
}

TEST_F(ButtonTest, ANonInteractableButtonSwallowsTheTap) {
  MakeButton("Below");
  Node* above = MakeButton("Above");
  above->button()->SetInteractable(false);
  EXPECT_FALSE(driver.Tap("Above"));
  EXPECT_FALSE(driver.Tap("Below"));
  EXPECT_TRUE(log.empty());

  above->button()->SetInteractable(true);
  Node* group = driver.engine().sceneRoot()->CreateChild("Group");
  group->SetStretch();
  // Above's own switch is on again here, so the refused tap can come only from the group over it.
  above->SetParent(group);
  group->AddCanvasGroup()->SetInteractable(false);
  EXPECT_FALSE(driver.Tap("Above"));
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, ATransparentOverlayLetsTheTapThrough) {
  MakeButton("Play");
  Blocker()->image()->SetRaycastTarget(false);
  EXPECT_TRUE(driver.Tap("Play"));
  EXPECT_EQ(log, (Log{"Play"}));
}

TEST_F(ButtonTest, ReleasingOverAnotherButtonFiresNeither) {
  Node* left = MakeButton("Left");
  left->SetAnchoredPosition({-300, 0});
  Node* right = MakeButton("Right");
  right->SetAnchoredPosition({300, 0});
  Engine& e = driver.engine();
  float h = e.canvasSize().y;
  Vec2 from = CentreOf(left), to = CentreOf(right);
  // World rectangles count y up from the bottom and pointer input counts it down from the top,
  // hence the flip: with a height of 1920, y 1000 becomes 920.
  e.PointerDown(1, {from.x, h - from.y});
  e.PointerUp(1, {to.x, h - to.y});
  driver.Step();
  EXPECT_TRUE(log.empty());

  // Half the width is 150, so 100 to the side is still inside Left.
  Vec2 inside = from + Vec2{100, 0};  // still on the pressed button
  e.PointerDown(2, {from.x, h - from.y});
  e.PointerUp(2, {inside.x, h - inside.y});
  // No step is needed here: the click has been handled when PointerUp returns.
  EXPECT_EQ(log, (Log{"Left"}));
}

TEST_F(ButtonTest, AListenerMayReplaceTheListeners) {
  Node* play = MakeButton("Play");
  Button* b = play->button();
  // Changes the list while it is being run. The replacement must wait for the second tap, and the
  // old listeners must not fire again then.
  b->AddListener([this, b] {
    b->RemoveAllListeners();
    b->AddListener([this] { log.push_back("replacement"); });
  });
  driver.Tap(play);
  driver.Tap(play);
  EXPECT_EQ(log, (Log{"Play", "replacement"}));
}

TEST_F(ButtonTest, ASlideThatNoScrollViewTakesStillClicks) {
  Node* play = MakeButton("Play");
  Vec2 c = CentreOf(play);
  driver.Drag(c - Vec2{100, 0}, c + Vec2{100, 0});
  EXPECT_EQ(log, (Log{"Play"}));
}

}  // namespace
}  // namespace marbleth
