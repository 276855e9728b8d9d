/*
 * Checks when behaviours are set up, enabled, started, updated and switched off as nodes and the
 * behaviours themselves go on and off. Probes write entries such as "a.awake" into one shared log,
 * and a test compares that log with the sequence it expects, so order counts as much as content.
 * Frames pass when the driver steps; tests often clear the log first, to leave earlier set-up
 * entries out of the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FixedStep.h"
#include "platform/headless/TestDriver.h"
#include "tests/platform/ProbeBehaviour.h"

namespace marbleth {
namespace {

using Log = std::vector<std::string>;

class BehaviourTest : public ::testing::Test {
 protected:
  Node* Make(const std::string& name, Node* parent = nullptr) {
    return (parent ? parent : driver.engine().sceneRoot())->CreateChild(name);
  }

  TestDriver driver;
  Log log;
};

TEST_F(BehaviourTest, CreatedOnAnActiveNodeIsSetUpAndEnabledAtOnce) {
  Node* n = Make("A");
  auto* probe = n->AddBehaviour<ProbeBehaviour>(&log, "a");

  EXPECT_EQ(log, (Log{"a.awake", "a.enable"}));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
  // Awake and enable came from AddBehaviour itself, but start belongs to a frame and none has been
  // stepped yet.
  EXPECT_FALSE(probe->started());
}

TEST_F(BehaviourTest, CreatedOnAnInactiveNodeWaitsUntilTheNodeIsShown) {
  Node* parent = Make("Parent");
  parent->SetActive(false);
  Node* child = Make("Child", parent);
  auto* probe = child->AddBehaviour<ProbeBehaviour>(&log, "c");
  // The child's own switch is still on; its parent alone keeps it asleep through these frames.
  driver.StepFrames(3);
  EXPECT_TRUE(log.empty());

  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"c.awake", "c.enable"}));
  driver.Step();
  EXPECT_EQ(log, (Log{"c.awake", "c.enable", "c.start", "c.update"}));
  EXPECT_TRUE(probe->started());
}

TEST_F(BehaviourTest, ActivationReachesEveryBehaviourBelowWhoseStateChanges) {
  Node* top = Make("Top");
  Node* mid = Make("Mid", top);
  Node* hidden = Make("Hidden", mid);
  Node* leaf = Make("Leaf", mid);
  top->AddBehaviour<ProbeBehaviour>(&log, "top");
  mid->AddBehaviour<ProbeBehaviour>(&log, "mid");
  hidden->AddBehaviour<ProbeBehaviour>(&log, "hidden");
  leaf->AddBehaviour<ProbeBehaviour>(&log, "leaf");
  // Done before the log is cleared, so this disable is not part of the lists below. From here
  // hidden's own switch is off, which is why no change above it brings it back.
  hidden->SetActive(false);
  log.clear();

  top->SetActive(false);
  EXPECT_EQ(log, (Log{"top.disable", "mid.disable", "leaf.disable"}));
  // A node has two states: its own switch, still on for leaf, and the effective one, which also
  // needs the nodes above it to be on.
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveSelf());

  log.clear();
  mid->SetActive(false);  // already inactive in the hierarchy: nothing changes
  top->SetActive(true);
  // Mid's switch went off while top was off, so turning top on stops there: mid stays off and
  // holds leaf down with it.
  EXPECT_EQ(log, (Log{"top.enable"}));

  log.clear();
  mid->SetActive(true);
  EXPECT_EQ(log, (Log{"mid.enable", "leaf.enable"}));
  EXPECT_FALSE(hidden->ActiveInHierarchy());
}

TEST_F(BehaviourTest, SetEnabledTogglesOnlyThatBehaviour) {
  Node* n = Make("N");
  auto* a = n->AddBehaviour<ProbeBehaviour>(&log, "a");
  n->AddBehaviour<ProbeBehaviour>(&log, "b");
  log.clear();

  a->SetEnabled(false);
  EXPECT_EQ(log, (Log{"a.disable"}));
  driver.Step();
  EXPECT_EQ(Entries(log, "a."), (Log{"a.disable"}));  // no start or update while disabled

  log.clear();
  n->SetActive(false);
  n->SetActive(true);
  // Hiding and showing the node passes a by, since a was disabled by its own switch and that
  // switch is not touched.
  EXPECT_EQ(log, (Log{"b.disable", "b.enable"}));

  log.clear();
  a->SetEnabled(true);
  driver.Step();
  // Start was still owed, because a was disabled before its first frame, so it comes now, just
  // ahead of the first update.
  EXPECT_EQ(Entries(log, "a."), (Log{"a.enable", "a.start", "a.update"}));
}

TEST_F(BehaviourTest, StartRunsOnceBeforeTheFirstUpdate) {
  Node* n = Make("N");
  n->AddBehaviour<ProbeBehaviour>(&log, "a");
  log.clear();

  driver.Step();
  n->SetActive(false);
  n->SetActive(true);
  driver.Step();
  // The second enable is followed by update alone; hiding the node does not make start due again.
  EXPECT_EQ(log, (Log{"a.start", "a.update", "a.disable", "a.enable", "a.update"}));
}

TEST_F(BehaviourTest, ABehaviourMadeDuringUpdateStartsOnTheNextFrame) {
  Node* n = Make("Spawner");
  auto* spawner = n->AddBehaviour<ProbeBehaviour>(&log, "spawner");
  int frame = 0;
  spawner->onUpdate = [&] {
    // Late is made in the middle of the first frame's updates, when that frame's starts are over.
    // It wakes at once, but its start and first update fall in the second frame.
    if (++frame == 1) Make("Late")->AddBehaviour<ProbeBehaviour>(&log, "late");
  };
  driver.Step();
  EXPECT_EQ(Entries(log, "late."), (Log{"late.awake", "late.enable"}));

  driver.Step();
  EXPECT_EQ(Entries(log, "late."), (Log{"late.awake", "late.enable", "late.start", "late.update"}));
}

TEST_F(BehaviourTest, ExecutionOrderOrdersSetUpStartAndUpdateWithinAFrame) {
  Engine& engine = driver.engine();
  engine.Instantiate(
      [&](Node* parent) {
        Node* root = parent->CreateChild("Screen");
        // The behaviours are added with orders 10, -10, -20 and the default, and run as -20, -10,
        // default, 10. The order number outranks both creation and tree position: late sits on the
        // root and still comes last.
        root->AddBehaviour<ProbeBehaviour>(&log, "late", 10);
        root->CreateChild("Store")->AddBehaviour<ProbeBehaviour>(&log, "store", -10);
        root->CreateChild("Fit")->AddBehaviour<ProbeBehaviour>(&log, "fit", -20);
        root->CreateChild("Plain")->AddBehaviour<ProbeBehaviour>(&log, "plain");
        EXPECT_TRUE(log.empty()) << "set-up waits for the build to end";
        return root;
      },
      engine.sceneRoot());
  EXPECT_EQ(Entries(log, ""), (Log{"fit.awake", "fit.enable", "store.awake", "store.enable",
                                   "plain.awake", "plain.enable", "late.awake", "late.enable"}));

  log.clear();
  driver.Step();
  // Start runs for all four before the first update, whereas awake and enable above come as a pair
  // for one behaviour at a time.
  EXPECT_EQ(log, (Log{"fit.start", "store.start", "plain.start", "late.start", "fit.update",
                      "store.update", "plain.update", "late.update"}));
}

TEST_F(BehaviourTest, PauseResumeAndQuitReachOnlyEnabledBehaviours) {
  Make("On")->AddBehaviour<ProbeBehaviour>(&log, "on");
  Node* off = Make("Off");
  off->AddBehaviour<ProbeBehaviour>(&log, "off");
  off->SetActive(false);
  log.clear();

  driver.engine().ApplicationPause(true);
  driver.engine().ApplicationPause(false);
  driver.engine().ApplicationQuit();
  EXPECT_EQ(log, (Log{"on.pause", "on.resume", "on.quit"}));
}

TEST_F(BehaviourTest, OneActivationWakesItsBehavioursInExecutionOrderThenTreeOrder) {
  Node* screen = Make("Screen");
  screen->SetActive(false);
  Make("First", screen)->AddBehaviour<ProbeBehaviour>(&log, "first", 0);
  Make("Second", screen)->AddBehaviour<ProbeBehaviour>(&log, "second", -2);
  Node* third = Make("Third", screen);
  third->AddBehaviour<ProbeBehaviour>(&log, "third", 0);
  Make("Fourth", third)->AddBehaviour<ProbeBehaviour>(&log, "fourth", -2);

  screen->SetActive(true);
  // The two with order -2 come first, then the two with 0. Ties go by place in the tree, so second
  // precedes fourth, which lies under Third. Fourth therefore wakes before third, although it is
  // on a child of third's node.
  EXPECT_EQ(log, (Log{"second.awake", "second.enable", "fourth.awake", "fourth.enable",
                      "first.awake", "first.enable", "third.awake", "third.enable"}));

  log.clear();
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_EQ(Entries(log, "second.enable").size() + Entries(log, "first.enable").size(), 2u);
  EXPECT_EQ(log.back(), "third.enable") << "enable alone keeps the same order";
}

TEST_F(BehaviourTest, AHookThatHidesALaterBehaviourOfTheSameActivationKeepsItAsleep) {
  Node* screen = Make("Screen");
  screen->SetActive(false);
  auto* first = Make("First", screen)->AddBehaviour<ProbeBehaviour>(&log, "first", -1);
  Node* later = Make("Later", screen);
  later->AddBehaviour<ProbeBehaviour>(&log, "later", 0);
  // First has the lower order, so this hook runs before the same activation reaches later. Later
  // must then get neither awake nor enable, though it was active when the activation began.
  first->onEnable = [later] { later->SetActive(false); };

  screen->SetActive(true);
  EXPECT_EQ(log, (Log{"first.awake", "first.enable"}));
}

TEST_F(BehaviourTest, FixedStepsRunFiftyTimesAGameSecondBeforeTheUpdates) {
  auto* probe = Make("Wheel")->AddBehaviour<ProbeBehaviour>(&log, "wheel");
  int steps = 0;
  probe->onFixedUpdate = [&] {
    ++steps;
    log.push_back("wheel.fixed");
  };
  driver.Step(FixedStep::kStep);  // start, then one step
  EXPECT_EQ(steps, 1);
  log.clear();
  steps = 0;
  // Fifty steps in one second make a step 0.02 seconds long; the counter was reset so that the
  // step above is not included.
  driver.Advance(1.0);
  EXPECT_EQ(steps, 50);
  driver.Step(0.05f);  // two steps and a half: the half waits
  EXPECT_EQ(steps, 52);
  // The 0.01 left over from the last frame and this 0.01 add up to one whole step of 0.02, which
  // makes 53.
  driver.Step(0.01f);
  EXPECT_EQ(steps, 53);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "wheel.fixed") << "fixed steps come before the frame's update";
  EXPECT_EQ(log.back(), "wheel.update");
}

}  // namespace
}  // namespace marbleth
