#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimatorRegistry.h"
#include "platform/BehaviourRegistry.h"
#include "platform/ChangeTracker.h"
#include "platform/DeferredWork.h"
#include "platform/DestroyQueue.h"
#include "platform/FixedStep.h"
#include "platform/FrameTime.h"
#include "platform/InputDispatcher.h"
#include "platform/Node.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneManager.h"
#include "platform/TemplateRegistry.h"
#include "platform/Tween.h"

namespace marbleth {

// The engine: the node tree (a root holding the scene root and the
// persistent root) and the frame loop, which steps its parts in this order:
//
//   posted work (the page's queued input among it) -> scene loads ->
//   Start -> fixed steps (FixedUpdate, 50 a second) -> Update ->
//   routines -> tweens -> animators -> end-of-frame work ->
//   deferred destroys -> layout
//
// and then, when the platform asks for it, the change list. Each part does
// one job (behaviours, routines, deferred work, destroys, scenes, templates,
// input, tweens, animators, changes and layout); the engine owns them and
// forwards the calls game code makes most.
class Engine {
 public:
  static Engine& Get();
  // Drops the whole tree and every routine and starts a fresh engine (tests).
  static void Reset();
  // The engine if one exists and is not being torn down.
  static Engine* Current();

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- frame ---
  void Frame(float dt);
  float deltaTime() const { return time_.deltaTime; }
  double time() const { return time_.time; }
  uint64_t frameCount() const { return time_.frame; }

  // --- tree ---
  Node* root() const { return root_.get(); }
  Node* sceneRoot() const { return sceneRoot_; }
  Node* persistentRoot() const { return persistentRoot_; }
  // Moves the node (a top-level node of the scene) under the persistent root
  // so that it survives scene loads.
  void DontDestroyOnLoad(Node* node);
  // Deferred to the end of the frame: disable and destroy hooks run then.
  void Destroy(Node* node);
  // Runs `build` (which makes a subtree under `parent`), then the creation
  // set-up and enable of every behaviour made in it, in execution order.
  Node* Instantiate(const std::function<Node*(Node* parent)>& build, Node* parent);
  // The named template (see TemplateRegistry); null, with a message on the
  // error stream, when there is none.
  Node* Instantiate(const std::string& templateName, Node* parent);
  void RegisterTemplate(const std::string& name, std::function<Node*(Node* parent)> build) {
    templates_.Register(name, std::move(build));
  }
  // First node of that name anywhere in the tree.
  Node* FindNode(const std::string& name) const;

  // --- scenes ---
  void RegisterScene(int index, std::function<void(Node* sceneRoot)> build) {
    scenes_.Register(index, std::move(build));
  }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index) { return scenes_.LoadAsync(index); }

  // --- routines and deferred work ---
  // Owned by `owner` (stopped with it), or by the engine when it is null.
  RoutineHandle StartRoutine(Behaviour* owner, Routine routine) {
    return routines_.Start(owner, std::move(routine));
  }
  // Runs after every update and routine step of this frame (work queued
  // during end-of-frame runs at the next frame's end).
  void RunAtEndOfFrame(std::function<void()> action) { work_.RunAtEndOfFrame(std::move(action)); }
  // Thread-safe: runs at the start of the next frame on the main thread.
  void Post(std::function<void()> action) { work_.Post(std::move(action)); }

  // --- input (canvas units, origin top-left, y down as the page sends it);
  // see InputDispatcher ---
  void PointerDown(int pointerId, Vec2 canvasTopLeft) {
    input_.PointerDown(pointerId, canvasTopLeft);
  }
  void PointerMove(int pointerId, Vec2 canvasTopLeft) {
    input_.PointerMove(pointerId, canvasTopLeft);
  }
  void PointerUp(int pointerId, Vec2 canvasTopLeft) { input_.PointerUp(pointerId, canvasTopLeft); }
  void Wheel(Vec2 canvasTopLeft, float deltaY) { input_.Wheel(canvasTopLeft, deltaY); }
  void KeyInput(const KeyEvent& event) { input_.Key(event); }
  void ActivateButton(uint32_t nodeId) { input_.ActivateButton(nodeId); }
  int AddKeyListener(std::function<void(const KeyEvent&)> listener) {
    return input_.AddKeyListener(std::move(listener));
  }
  void RemoveKeyListener(int token) { input_.RemoveKeyListener(token); }

  // --- screen ---
  void SetScreen(int widthPx, int heightPx);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  float canvasScaleFactor() const { return scaleFactor_; }
  void SetCanvasScaleFactor(float factor);
  Vec2 canvasSize() const;

  // --- application ---
  void ApplicationPause(bool paused) { behaviours_.Pause(paused); }
  void ApplicationQuit() { behaviours_.Quit(); }

  // --- renderer ---
  // Lays out everything that changed since the last layout.
  void EnsureLayout() { changes_.LayOutAll(canvasSize()); }
  // JSON change list of everything that changed since the last call; empty
  // string when nothing did.
  std::string TakeChangeList();

  // --- parts ---
  TemplateRegistry& templates() { return templates_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  InputDispatcher& input() { return input_; }
  TweenManager& tweens() { return tweens_; }

 private:
  friend class Behaviour;
  friend class Node;

  // Hooks of nodes and behaviours.
  BehaviourRegistry& behaviours() { return behaviours_; }
  ChangeTracker& changes() { return changes_; }
  AnimatorRegistry& animators() { return animators_; }
  uint32_t NextNodeId() { return nextNodeId_++; }
  void EnsureLayoutFor(Node* node) { changes_.LayOutFor(node, canvasSize()); }
  static void OnNodeGone(Node* node);

  void CreateRoots();
  void RunFixedSteps(float dt);

  FrameTime time_;
  FixedStep fixedStep_;
  DeferredWork work_;
  RoutineScheduler routines_{time_, work_};
  BehaviourRegistry behaviours_{routines_};
  TweenManager tweens_;
  AnimatorRegistry animators_;
  ChangeTracker changes_;
  DestroyQueue destroys_{behaviours_, tweens_, changes_};
  TemplateRegistry templates_;
  SceneManager scenes_{*this, destroys_, time_};
  InputDispatcher input_{*this};

  std::unique_ptr<Node> root_;
  Node* sceneRoot_ = nullptr;
  Node* persistentRoot_ = nullptr;

  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  float scaleFactor_ = 1.f;
  bool rootDirty_ = true;

  bool tearingDown_ = false;
  uint32_t nextNodeId_ = 1;
};

}  // namespace marbleth
