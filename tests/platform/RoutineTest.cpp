/*
 * Runs small coroutines on a headless engine and checks when each step resumes and what ends it.
 * The coroutines add a line to a shared log around their waits; a test starts them on a behaviour
 * or on the engine itself, moves virtual time on by frames or seconds, and compares the log. A
 * line that is missing proves that a routine was stopped, and several tests also check that the
 * engine's count of routines is back at 0.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/headless/TestDriver.h"
#include "tests/platform/ProbeBehaviour.h"

namespace marbleth {
namespace {

using Log = std::vector<std::string>;

// Passes through a frame wait and then a timed wait, so the number of log lines tells at which
// wait it stands.
Routine Steps(Log* log) {
  log->push_back("begin");
  co_await NextFrame{};
  log->push_back("next frame");
  co_await WaitForSeconds{1.0};
  log->push_back("after a second");
}

Routine Inner(Log* log) {
  log->push_back("inner begin");
  co_await WaitForSeconds{0.5};
  log->push_back("inner end");
}

Routine Outer(Log* log) {
  log->push_back("outer begin");
  co_await Inner(log);
  log->push_back("outer end");
}

// The flag comes as a pointer because the condition must read the caller's variable at each check;
// that variable has to outlive the routine.
Routine WaitFor(Log* log, const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
  log->push_back("condition held");
}

// Stops its own routine while it is running. The step still runs on to its next co_await, and
// nothing after that may follow.
Routine DisableOwnerThenGoOn(Log* log, Behaviour* owner) {
  owner->SetEnabled(false);
  log->push_back("still in the step that stopped it");
  co_await NextFrame{};
  log->push_back("resumed after stop");
}

Routine AtEndOfFrame(Log* log) {
  co_await EndOfFrame{};
  log->push_back("end of frame");
}

Routine Throws(Log* log) {
  // Waiting first makes the exception arise while the engine resumes the routine, not inside
  // StartRoutine.
  co_await NextFrame{};
  log->push_back("about to throw");
  throw std::runtime_error("broken step");
}

class RoutineTest : public ::testing::Test {
 protected:
  ProbeBehaviour* Owner(const std::string& name, Node* parent = nullptr) {
    Node* n = (parent ? parent : driver.engine().sceneRoot())->CreateChild(name);
    // The probe gets hooks rather than log, so log holds only what the routines and the tests' own
    // lambdas write.
    return n->AddBehaviour<ProbeBehaviour>(&hooks, name);
  }

  TestDriver driver;
  Log log;
  Log hooks;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenWaitsGameTime) {
  ProbeBehaviour* owner = Owner("Owner");
  // The body runs to its first co_await before StartRoutine returns, so "begin" is logged without
  // a frame.
  RoutineHandle handle = owner->StartRoutine(Steps(&log));
  EXPECT_EQ(log, (Log{"begin"}));
  EXPECT_TRUE(handle.Running());

  driver.Step();
  EXPECT_EQ(log, (Log{"begin", "next frame"}));
  // The second is counted from the frame that logged "next frame": 0.9 is too short, and 0.9 +
  // 0.11 = 1.01 is enough.
  driver.Advance(0.9);
  EXPECT_EQ(log.size(), 2u);
  driver.Advance(0.11);
  EXPECT_EQ(log, (Log{"begin", "next frame", "after a second"}));
  EXPECT_FALSE(handle.Running());
  EXPECT_EQ(driver.engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitsCountFrameTimeNotFrames) {
  ProbeBehaviour* owner = Owner("Owner");
  owner->StartRoutine(Inner(&log));
  // Two frames of 0.3 make 0.6, past the wait of 0.5 that one frame alone does not reach.
  driver.Step(0.3f);
  driver.Step(0.3f);
  EXPECT_EQ(log, (Log{"inner begin", "inner end"}));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
  ProbeBehaviour* owner = Owner("Owner");
  bool flag = false;
  owner->StartRoutine(WaitFor(&log, &flag));
  driver.StepFrames(5);
  EXPECT_TRUE(log.empty());
  flag = true;
  driver.Step();
  EXPECT_EQ(log, (Log{"condition held"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  ProbeBehaviour* owner = Owner("Owner");
  owner->StartRoutine(Outer(&log));
  // The awaited routine starts inside the same call, with no frame between the two lines.
  EXPECT_EQ(log, (Log{"outer begin", "inner begin"}));
  driver.Advance(0.6);
  EXPECT_EQ(log, (Log{"outer begin", "inner begin", "inner end", "outer end"}));
}

// One way to stop a routine through its owner. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores. The action is a plain function
// pointer, so its lambda can capture nothing and gets all it needs as arguments.
struct StopCase {
  const char* name;
  void (*stop)(TestDriver&, ProbeBehaviour* owner, Node* ancestor);
};

// RoutineTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StopsWithItsOwnerAndNeverResumes) {
  Node* screen = driver.engine().sceneRoot()->CreateChild("Screen");
  ProbeBehaviour* owner = Owner("Owner", screen);
  owner->StartRoutine(Steps(&log));
  owner->StartRoutine(Outer(&log));
  // After this frame one routine is in its wait of a second and the other awaits Inner, so each
  // case must end both a timed and a nested wait.
  driver.Step();
  log.clear();

  // Some cases destroy the node, which leaves owner dangling. The handle then gives null, and
  // owner is used again only when it does not.
  NodeHandle ownerNode = owner->node()->Handle();
  GetParam().stop(driver, owner, screen);
  driver.Advance(3);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  EXPECT_EQ(driver.engine().routines().Count(), 0u);

  if (Node* n = ownerNode.Get()) {  // shown again: the routines stay stopped
    // Each switch is turned on again, whichever one the case used.
    screen->SetActive(true);
    n->SetActive(true);
    owner->SetEnabled(true);
    driver.Advance(3);
    EXPECT_TRUE(log.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineStopTest,
    ::testing::Values(StopCase{"NodeDeactivated", [](TestDriver&, ProbeBehaviour* o,
                                                     Node*) { o->node()->SetActive(false); }},
                      StopCase{"AncestorDeactivated",
                               [](TestDriver&, ProbeBehaviour*, Node* a) { a->SetActive(false); }},
                      StopCase{"BehaviourDisabled",
                               [](TestDriver&, ProbeBehaviour* o, Node*) { o->SetEnabled(false); }},
                      StopCase{"NodeDestroyed", [](TestDriver& d, ProbeBehaviour* o,
                                                   Node*) { d.engine().Destroy(o->node()); }},
                      StopCase{"AncestorDestroyed", [](TestDriver& d, ProbeBehaviour*,
                                                       Node* a) { d.engine().Destroy(a); }},
                      StopCase{"SceneReplaced",
                               [](TestDriver& d, ProbeBehaviour*, Node*) {
                                 // The empty builder puts nothing in the new scene, so what is
                                 // tested is only the loss of the old one.
                                 d.engine().RegisterScene(1, [](Node*) {});
                                 d.engine().LoadSceneAsync(1);
                               }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(RoutineTest, AnEndOfFrameWaitOfADisabledOwnerNeverResumes) {
  ProbeBehaviour* owner = Owner("Owner");
  ProbeBehaviour* other = Owner("Other");
  driver.Step();
  bool once = false;
  other->onUpdate = [&] {
    // exchange returns the old value: false on the first update, which goes on, and true on later
    // ones, which return here.
    if (std::exchange(once, true)) return;
    owner->StartRoutine(Outer(&log));
    owner->StartRoutine(AtEndOfFrame(&log));
    // This happens in an update, before the end of the same frame, so the end-of-frame wait is
    // dropped although its moment is still to come.
    owner->node()->SetActive(false);
  };
  driver.Step();
  driver.Advance(1);
  EXPECT_EQ(log, (Log{"outer begin", "inner begin"}));
}

TEST_F(RoutineTest, StoppingOwnerFromInsideAStepEndsTheRoutine) {
  ProbeBehaviour* owner = Owner("Owner");
  // The first step disables the owner within this call, so the handle is already finished when it
  // comes back.
  RoutineHandle handle = owner->StartRoutine(DisableOwnerThenGoOn(&log, owner));
  EXPECT_FALSE(handle.Running());
  driver.StepFrames(3);
  EXPECT_EQ(log, (Log{"still in the step that stopped it"}));
}

TEST_F(RoutineTest, StartingOnADisabledBehaviourDoesNothing) {
  ProbeBehaviour* owner = Owner("Owner");
  owner->SetEnabled(false);
  // The body is not entered at all; otherwise "begin" would be in the log.
  RoutineHandle handle = owner->StartRoutine(Steps(&log));
  EXPECT_FALSE(handle.Running());
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, HandleStopEndsTheRoutineAndTheOneItAwaits) {
  ProbeBehaviour* owner = Owner("Owner");
  RoutineHandle handle = owner->StartRoutine(Outer(&log));
  // Inner is in its wait of 0.5 here. The second that follows would let both routines finish if
  // either had survived.
  handle.Stop();
  driver.Advance(1);
  EXPECT_EQ(log, (Log{"outer begin", "inner begin"}));
  EXPECT_EQ(driver.engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineOnALongLivedOwnerOutlivesTheScreenThatAskedForIt) {
  Node* service = driver.engine().persistentRoot()->CreateChild("Service");
  auto* serviceOwner = service->AddBehaviour<ProbeBehaviour>(&hooks, "service");
  ProbeBehaviour* screen = Owner("Screen");
  bool once = false;
  screen->onUpdate = [&] {
    if (std::exchange(once, true)) return;
    // The screen makes the call but the service owns the routine, and it is the owner's life that
    // counts: the screen is destroyed in the same update.
    serviceOwner->StartRoutine(Steps(&log));
    driver.engine().Destroy(screen->node());
  };
  driver.Step();
  EXPECT_EQ(driver.Find("Screen"), nullptr);
  driver.Advance(1.1);
  EXPECT_EQ(log, (Log{"begin", "next frame", "after a second"}));
}

TEST_F(RoutineTest, AFailingStepEndsOnlyThatRoutine) {
  ProbeBehaviour* owner = Owner("Owner");
  owner->StartRoutine(Throws(&log));
  owner->StartRoutine(Inner(&log));
  driver.Advance(0.6);
  // Throws logs nothing before its first wait, so "inner begin" comes first although it was
  // started second.
  EXPECT_EQ(log, (Log{"inner begin", "about to throw", "inner end"}));
  EXPECT_TRUE(owner->IsActiveAndEnabled());
}

TEST_F(RoutineTest, EngineOwnedRoutinesRunWithoutABehaviour) {
  // A null owner ties the routine to no behaviour, so none can stop it by being disabled or
  // destroyed.
  driver.engine().StartRoutine(nullptr, Steps(&log));
  driver.Advance(1.1);
  EXPECT_EQ(log, (Log{"begin", "next frame", "after a second"}));
}

TEST_F(RoutineTest, ARoutineStartedInTheCreationStepRunsOnceTheBehaviourIsLive) {
  Node* n = driver.engine().sceneRoot()->CreateChild("Loader");
  // The node is switched off before the behaviour is added, which holds back the creation step
  // until the hooks below are set.
  n->SetActive(false);
  auto* owner = n->AddBehaviour<ProbeBehaviour>(&hooks, "loader");
  RoutineHandle handle;
  // The routine is accepted here but held until the behaviour is enabled, so "enabled" is logged
  // before "begin".
  owner->onAwake = [&] { handle = owner->StartRoutine(Steps(&log)); };
  owner->onEnable = [&] { log.push_back("enabled"); };

  n->SetActive(true);
  EXPECT_EQ(log, (Log{"enabled", "begin"})) << "runs to its first wait after the enable hook";
  EXPECT_TRUE(handle.Running());
  driver.Step();
  EXPECT_EQ(log.back(), "next frame");
  driver.Advance(1.0);
  EXPECT_EQ(log.back(), "after a second");
  EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, ARoutineFromTheCreationStepOfABehaviourThatNeverGoesLiveNeverRuns) {
  Node* n = driver.engine().sceneRoot()->CreateChild("Copy");
  auto* owner = n->AddBehaviour<ProbeBehaviour>(&hooks, "copy");
  (void)owner;
  Node* m = driver.engine().sceneRoot()->CreateChild("Second");
  m->SetActive(false);
  auto* second = m->AddBehaviour<ProbeBehaviour>(&hooks, "second");
  // The node becomes active below but the behaviour stays disabled, so a routine from its creation
  // step has to stay unstarted until the node is destroyed.
  second->SetEnabled(false);
  RoutineHandle handle;
  second->onAwake = [&] { handle = second->StartRoutine(Steps(&log)); };
  m->SetActive(true);
  EXPECT_TRUE(log.empty());
  driver.engine().Destroy(m);
  driver.StepFrames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(handle.Running());
}

}  // namespace
}  // namespace marbleth
