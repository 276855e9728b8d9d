/*
 * Checks the order of work inside a frame, deferred removal, templates and scene loading. The
 * expected logs set out the frame: posted work, then a scene load that is due, starts and updates,
 * routine steps, tweens, end-of-frame work and last the removals, with the change list built after
 * them. Much of the rest follows from that order, such as a node staying readable after Destroy.
 * The scene tests share a static Service instance, which must be cleared between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/headless/TestDriver.h"
#include "tests/platform/ProbeBehaviour.h"

namespace marbleth {
namespace {

using Log = std::vector<std::string>;

// The name is taken by value so that the coroutine keeps its own copy; a reference to a caller's
// temporary string would dangle after the first wait. The log is a plain pointer and has to
// outlive the routine. Each entry follows a wait, so nothing is logged in the call that starts it.
Routine LogEachFrame(Log* log, std::string name, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame{};
    log->push_back(name);
  }
}

Routine LogAtEndOfFrame(Log* log, std::string name) {
  co_await EndOfFrame{};
  log->push_back(name);
}

// A long-lived service in the usual form: the first copy registers itself and
// moves under the persistent root; a later copy removes itself at once.
class Service : public Behaviour {
 public:
  static inline Service* Instance = nullptr;
  explicit Service(Log* log) : log_(log) {}
  void Awake() override {
    if (Instance && Instance != this) {
      log_->push_back("copy.awake");
      // Destroy is only a request, so this object stays alive until the frame removes it. The
      // return is what keeps the copy from taking over Instance and moving itself under the
      // persistent root.
      Engine::Get().Destroy(node());
      return;
    }
    Instance = this;
    log_->push_back("service.awake");
    Engine::Get().DontDestroyOnLoad(node());
  }
  void Start() override { log_->push_back(Instance == this ? "service.start" : "copy.start"); }
  void OnDestroy() override {
    log_->push_back(Instance == this ? "service.destroy" : "copy.destroy");
    // A copy must leave Instance alone, or its removal would cut off the surviving service. The
    // clearing comes after the log entry because that entry is chosen by the same comparison.
    if (Instance == this) Instance = nullptr;
  }

 private:
  Log* log_;
};

class EngineTest : public ::testing::Test {
 protected:
  // Instance is static and shared by the tests of a process. A value left behind would make the
  // next test's first Service take itself for a copy and remove itself.
  void TearDown() override { Service::Instance = nullptr; }

  Engine& engine() { return driver.engine(); }
  Node* Make(const std::string& name, Node* parent = nullptr) {
    return (parent ? parent : engine().sceneRoot())->CreateChild(name);
  }

  TestDriver driver;
  Log log;
};

// ------------------------------------------------------------ frame order

TEST_F(EngineTest, EndOfFrameWorkRunsAfterEveryUpdateRoutineStepAndTween) {
  auto* first = Make("First")->AddBehaviour<ProbeBehaviour>(&log, "first", -1);
  auto* last = Make("Last")->AddBehaviour<ProbeBehaviour>(&log, "last", 1);
  driver.Step();  // starts out of the way
  // Started between frames, so its first wait ends in the very frame that is examined below.
  last->StartRoutine(LogEachFrame(&log, "routine.step", 2));
  log.clear();

  bool once = false;
  first->onUpdate = [&] {
    // exchange returns the old value: false on the first update, which goes on, and true on later
    // ones, which stop here.
    if (std::exchange(once, true)) return;
    // Queued before the later behaviour's update and before the routine step.
    engine().RunAtEndOfFrame([&] { log.push_back("end-of-frame"); });
    first->StartRoutine(LogAtEndOfFrame(&log, "routine.end-of-frame"));
    Tween::Value(0, 1, 1)->OnUpdate([&](float) { log.push_back("tween"); });
  };
  driver.Step();
  // The end-of-frame work was queued by the earliest update and still comes after the later
  // update, the routine step and the tween. Callbacks run before the routines that wait for the
  // same point.
  EXPECT_EQ(log, (Log{"first.update", "last.update", "routine.step", "tween", "end-of-frame",
                      "routine.end-of-frame"}));
}

TEST_F(EngineTest, WorkQueuedDuringEndOfFrameRunsAtTheNextFramesEnd) {
  auto* probe = Make("P")->AddBehaviour<ProbeBehaviour>(&log, "p");
  driver.Step();
  log.clear();

  engine().RunAtEndOfFrame([&] {
    log.push_back("end1");
    // Queued while the queue is being worked off, so it is kept for the next frame. Work that
    // queues itself again therefore cannot stop a frame from ending.
    engine().RunAtEndOfFrame([&] { log.push_back("end2"); });
  });
  driver.Step();
  EXPECT_EQ(log, (Log{"p.update", "end1"}));
  driver.Step();
  EXPECT_EQ(log, (Log{"p.update", "end1", "p.update", "end2"}));
  driver.Step();
  // Four entries from before and this frame's update make five; neither end-of-frame callback runs
  // a second time.
  EXPECT_EQ(log.size(), 5u);
  (void)probe;
}

TEST_F(EngineTest, EndOfFrameChangesReachThatFramesChangeList) {
  Node* label = Make("Label");
  label->AddText()->SetText("before");
  driver.Step();
  engine().RunAtEndOfFrame([label] { label->text()->SetText("after"); });
  driver.Step();
  EXPECT_NE(driver.lastChangeList().find("\"after\""), std::string::npos);
}

TEST_F(EngineTest, PostedWorkRunsAtTheStartOfTheNextFrame) {
  Make("P")->AddBehaviour<ProbeBehaviour>(&log, "p");
  driver.Step();
  log.clear();
  engine().Post([&] { log.push_back("posted"); });
  EXPECT_TRUE(log.empty());
  driver.Step();
  EXPECT_EQ(log, (Log{"posted", "p.update"}));
}

// ------------------------------------------------------------ destroy and instantiate

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Node* doomed = Make("Doomed");
  Node* child = Make("Child", doomed);
  auto* victim = doomed->AddBehaviour<ProbeBehaviour>(&log, "doomed");
  child->AddBehaviour<ProbeBehaviour>(&log, "child");
  auto* killer = Make("Killer")->AddBehaviour<ProbeBehaviour>(&log, "killer", -1);
  auto* witness = Make("Witness")->AddBehaviour<ProbeBehaviour>(&log, "witness", 1);
  driver.Step();
  log.clear();

  // The handle turns false once the node is removed, which the raw pointer could not tell.
  NodeHandle handle = doomed->Handle();
  bool once = false;
  killer->onUpdate = [&] {
    if (std::exchange(once, true)) return;
    engine().Destroy(doomed);
    engine().RunAtEndOfFrame([&] { log.push_back(handle ? "end-of-frame: alive" : "gone"); });
  };
  witness->onUpdate = [&] {
    if (!handle) return;
    log.push_back(engine().FindNode("Doomed") ? "witness sees it" : "witness misses it");
  };
  driver.Step();
  EXPECT_FALSE(handle);
  // After Destroy the node and its child still update and can be found by name, and end-of-frame
  // work still sees the node alive. Then disable goes from parent to child, but destroy from child
  // to parent, so a parent's behaviour outlasts those below it.
  EXPECT_EQ(log, (Log{"killer.update", "doomed.update", "child.update", "witness.update",
                      "witness sees it", "end-of-frame: alive", "doomed.disable", "child.disable",
                      "child.destroy", "doomed.destroy"}));
  (void)victim;
}

TEST_F(EngineTest, DestroyRequestedDuringEndOfFrameHappensThatFrame) {
  Node* n = Make("N");
  NodeHandle handle = n->Handle();
  engine().RunAtEndOfFrame([&] { engine().Destroy(n); });
  driver.Step();
  EXPECT_FALSE(handle);
}

TEST_F(EngineTest, AButtonMayDestroyItsOwnPopUpFromItsHandler) {
  Node* popUp = Make("PopUp");
  popUp->SetStretch();
  Node* close = Make("Close", popUp);
  close->AddImage();
  close->AddButton()->AddListener([&] {
    engine().Destroy(popUp);
    // Reading the node after Destroy works because the removal waits for the end of the frame.
    // That frame has been run when Tap returns, so the handle is false by then.
    log.push_back(popUp->Name() + " still readable");
  });
  NodeHandle handle = popUp->Handle();
  EXPECT_TRUE(driver.Tap("Close"));
  EXPECT_EQ(log, (Log{"PopUp still readable"}));
  EXPECT_FALSE(handle);
}

TEST_F(EngineTest, InstantiateIsImmediateAndSetsUpInExecutionOrder) {
  engine().RegisterTemplate("Panel", [&](Node* parent) {
    Node* panel = parent->CreateChild("Panel");
    panel->AddBehaviour<ProbeBehaviour>(&log, "view", 5);
    panel->CreateChild("Model")->AddBehaviour<ProbeBehaviour>(&log, "model", -5);
    return panel;
  });
  ASSERT_TRUE(engine().templates().Has("Panel"));

  Node* made = engine().Instantiate("Panel", engine().sceneRoot());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), engine().sceneRoot());
  EXPECT_NE(made->Find("Model"), nullptr);
  // Set-up is complete when Instantiate returns, without a step. Model, with order -5, precedes
  // view, with 5, although view is on the parent node and was added first.
  EXPECT_EQ(log, (Log{"model.awake", "model.enable", "view.awake", "view.enable"}));
  EXPECT_EQ(engine().Instantiate("Missing", engine().sceneRoot()), nullptr);
}

// ------------------------------------------------------------ scenes

class EngineSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // Registering only stores the builder; it runs when the scene is loaded. Both scenes bring a
    // Service, so loading 1 after 0 produces the second copy.
    engine().RegisterScene(0, [&](Node* root) {
      root->CreateChild("Boot")->AddBehaviour<ProbeBehaviour>(&log, "boot");
      root->CreateChild("Service")->AddBehaviour<Service>(&log);
    });
    engine().RegisterScene(1, [&](Node* root) {
      root->CreateChild("Menu")->AddBehaviour<ProbeBehaviour>(&log, "menu");
      root->CreateChild("Service")->AddBehaviour<Service>(&log);
    });
  }

  void LoadNow(int index) {
    // One step is enough because the request is made between frames. Asked for during a frame, a
    // load is not done until the next one, as the following tests check.
    engine().LoadSceneAsync(index);
    driver.Step();
  }
};

TEST_F(EngineSceneTest, ALoadCompletesOnALaterFrame) {
  LoadNow(0);
  auto* boot = driver.Find("Boot")->GetBehaviour<ProbeBehaviour>();
  std::shared_ptr<AsyncOperation> op;
  bool seenDoneInFrame = false;
  boot->onUpdate = [&] {
    // The empty pointer marks the first update, so the load is requested once although this hook
    // may run again.
    if (!op) {
      op = engine().LoadSceneAsync(1);
      op->completed.push_back([&] { log.push_back("completed"); });
    }
    // Looks at the flag at the very end of the frame, which would catch a load that finished in
    // the frame that asked for it.
    engine().RunAtEndOfFrame([&] { seenDoneInFrame = seenDoneInFrame || op->isDone; });
  };
  driver.Step();
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  EXPECT_FALSE(seenDoneInFrame);
  EXPECT_NE(driver.Find("Boot"), nullptr);

  driver.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine().scenes().activeIndex(), 1);
  EXPECT_EQ(driver.Find("Boot"), nullptr);
  EXPECT_NE(driver.Find("Menu"), nullptr);
  EXPECT_EQ(Entries(log, "completed"), (Log{"completed"}));
}

TEST_F(EngineSceneTest, ALoadAskedForByPostedWorkCompletesOnALaterFrame) {
  LoadNow(0);
  std::shared_ptr<AsyncOperation> op;
  // Posted work runs before the point at which a frame completes its loads, yet a load requested
  // here must still wait for the next frame.
  engine().Post([&] { op = engine().LoadSceneAsync(1); });
  driver.Step();
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  driver.Step();
  EXPECT_TRUE(op->isDone);
}

TEST_F(EngineSceneTest, ANodeAskedToGoOnTheFrameItsSceneIsReplacedGoesOnce) {
  LoadNow(0);
  Node* boot = driver.Find("Boot");
  Node* kept = Make("Kept", engine().persistentRoot());
  engine().LoadSceneAsync(1);
  // Input of the next frame, before the load completes in it.
  engine().Post([&] {
    // Boot now has two reasons to go in this frame, the request and the scene change. The single
    // disable and destroy expected below show that the request is not carried out again on a node
    // the load has already removed.
    engine().Destroy(boot);
    engine().Destroy(kept);
  });
  log.clear();
  driver.Step();
  EXPECT_EQ(driver.Find("Boot"), nullptr);
  EXPECT_EQ(driver.Find("Kept"), nullptr);
  EXPECT_NE(driver.Find("Menu"), nullptr);
  EXPECT_EQ(Entries(log, "boot."), (Log{"boot.disable", "boot.destroy"}));
}

TEST_F(EngineSceneTest, OldSceneGoesPersistentRootStaysAndASecondServiceRemovesItself) {
  LoadNow(0);
  Service* original = Service::Instance;
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->node()->Parent(), engine().persistentRoot());
  Node* kept = Make("Kept", engine().persistentRoot());
  kept->AddBehaviour<ProbeBehaviour>(&log, "kept");
  NodeHandle boot = driver.Find("Boot")->Handle();
  log.clear();

  LoadNow(1);
  EXPECT_FALSE(boot);
  EXPECT_EQ(Service::Instance, original);
  EXPECT_EQ(driver.FindAll("Service").size(), 1u);
  EXPECT_EQ(driver.Find("Service"), original->node());
  EXPECT_NE(driver.Find("Kept"), nullptr);
  EXPECT_EQ(Entries(log, "boot."), (Log{"boot.disable", "boot.destroy"}));
  // Kept was added after the last step, so its start falls in the loading frame. There is no
  // disable or destroy: the load passes by the persistent root.
  EXPECT_EQ(Entries(log, "kept."), (Log{"kept.start", "kept.update"}));
  EXPECT_EQ(Entries(log, "copy."), (Log{"copy.awake", "copy.destroy"}));
  // The original started during the first load; an empty list means the second load neither
  // restarts nor removes it.
  EXPECT_EQ(Entries(log, "service."), Log{});
  EXPECT_EQ(Entries(log, "menu."), (Log{"menu.awake", "menu.enable", "menu.start", "menu.update"}));
}

TEST_F(EngineSceneTest, ChildrenOfASelfRemovingCopyNeverStart) {
  engine().RegisterScene(2, [&](Node* root) {
    Node* copy = root->CreateChild("Service");
    copy->AddBehaviour<Service>(&log);
    copy->CreateChild("Helper")->AddBehaviour<ProbeBehaviour>(&log, "helper");
    // Order -1 lets this one wake before the copy's Awake has asked for removal, while the helper
    // wakes after it.
    copy->CreateChild("Early")->AddBehaviour<ProbeBehaviour>(&log, "early", -1);
  });
  LoadNow(0);
  log.clear();
  LoadNow(2);
  // Set up with the copy, but never enabled, started or updated.
  EXPECT_EQ(Entries(log, "helper."), (Log{"helper.awake", "helper.destroy"}));
  // Enabled before the copy knew it was one: still never started.
  EXPECT_EQ(Entries(log, "early."),
            (Log{"early.awake", "early.enable", "early.disable", "early.destroy"}));
  EXPECT_EQ(driver.Find("Helper"), nullptr);
}

TEST_F(EngineSceneTest, ExecutionOrderHoldsForAScenesBehavioursAfterALoad) {
  // Long-lived behaviours on both sides of the new scene's order number, and
  // old scene behaviours among them that the load removes.
  Node* keep = engine().persistentRoot();
  engine().RegisterScene(3, [&](Node* root) {
    root->CreateChild("Old1")->AddBehaviour<ProbeBehaviour>(&log, "old1", 100);
    root->CreateChild("Old2")->AddBehaviour<ProbeBehaviour>(&log, "old2", 100);
  });
  engine().RegisterScene(4, [&](Node* root) {
    root->CreateChild("New")->AddBehaviour<ProbeBehaviour>(&log, "new", 50);
  });
  // Late1 exists before the load and Late2 to Late6 are made after it, so the scene's two
  // behaviours of the same order, 100, were added between them.
  Make("Early", keep)->AddBehaviour<ProbeBehaviour>(&log, "early", 0);
  Make("Late1", keep)->AddBehaviour<ProbeBehaviour>(&log, "late1", 100);
  LoadNow(3);
  for (int i = 2; i <= 6; ++i) {
    Make("Late" + std::to_string(i), keep)
        ->AddBehaviour<ProbeBehaviour>(&log, "late" + std::to_string(i), 100);
  }
  driver.Step();

  // This load has to take out the two old ones and put order 50 between 0 and the 100s, while the
  // late ones keep the order in which they were made.
  LoadNow(4);
  log.clear();
  driver.Step();
  EXPECT_EQ(Entries(log, ""),
            (Log{"early.update", "new.update", "late1.update", "late2.update", "late3.update",
                 "late4.update", "late5.update", "late6.update"}));
}

}  // namespace
}  // namespace marbleth
