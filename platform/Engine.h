#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace marbleth {

struct RoutineState {
  Routine routine;
  Behaviour* owner = nullptr;  // null: owned by the engine
  std::weak_ptr<RoutineState> parent;
  std::shared_ptr<RoutineState> child;
  double remaining = 0;
  uint64_t waitFrame = 0;  // frame in which the current wait began
  bool finished = false;
};

// A scene load under way; done on a later frame.
struct AsyncOperation {
  int sceneIndex = -1;
  bool isDone = false;
  std::vector<std::function<void()>> completed;
};

struct KeyEvent {
  std::string key;  // "a", "Backspace", "Enter", ...
  bool down = true;
};

// The engine: owns the node tree, runs the frame, schedules routines, loads
// scenes, dispatches input and produces the change list for the renderer.
//
// Frame order: posted main-thread work and pending scene loads -> input ->
// Start -> Update -> routines and waits -> tweens and animators ->
// end-of-frame work -> deferred destroys -> layout -> change list.
class Engine {
 public:
  static Engine& Get();
  // Drops the whole tree and every routine and starts a fresh engine (tests).
  static void Reset();
  // The engine if one exists and is not being torn down.
  static Engine* Current();
  // Called by a node's destructor.
  static void OnNodeGone(Node* node);

  Engine();
  ~Engine();

  // --- frame ---
  void Frame(float dt);
  float deltaTime() const { return deltaTime_; }
  double time() const { return time_; }
  uint64_t frameCount() const { return frame_; }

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
  // Named builders of node subtrees ("looks").
  void RegisterTemplate(const std::string& name, std::function<Node*(Node* parent)> build);
  bool HasTemplate(const std::string& name) const;
  std::vector<std::string> TemplateNames() const;
  Node* Instantiate(const std::string& templateName, Node* parent);
  // First node of that name anywhere in the tree.
  Node* FindNode(const std::string& name) const;

  // --- scenes ---
  void RegisterScene(int index, std::function<void(Node* sceneRoot)> build);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  int activeSceneIndex() const { return activeScene_; }

  // --- routines and deferred work ---
  RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutines(Behaviour* owner);
  size_t RoutineCount() const { return routines_.size(); }
  // Runs after every update and routine step of this frame (work queued
  // during end-of-frame runs at the next frame's end).
  void RunAtEndOfFrame(std::function<void()> action);
  // Thread-safe: runs at the start of the next frame on the main thread.
  void Post(std::function<void()> action);
  TweenManager& tweens() { return tweens_; }

  // --- input (canvas units, origin top-left, y down as the page sends it) ---
  void PointerDown(int pointerId, Vec2 canvasTopLeft);
  void PointerMove(int pointerId, Vec2 canvasTopLeft);
  void PointerUp(int pointerId, Vec2 canvasTopLeft);
  void KeyInput(const KeyEvent& event);
  // Keyboard activation of a focused button: fires only if a tap at its
  // centre would reach it.
  void ActivateButton(uint32_t nodeId);
  int AddKeyListener(std::function<void(const KeyEvent&)> listener);
  void RemoveKeyListener(int token);
  // Topmost active raycast target at the point (bottom-left origin).
  Node* Raycast(Vec2 canvasPoint);
  // The button a tap at the point would fire, or null; `blocked` tells that a
  // button was found but cannot take the tap.
  Button* ButtonAt(Vec2 canvasPoint, bool* blocked = nullptr);

  // --- screen ---
  void SetScreen(int widthPx, int heightPx);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  float canvasScaleFactor() const { return scaleFactor_; }
  void SetCanvasScaleFactor(float factor);
  Vec2 canvasSize() const;

  // --- application ---
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  // --- renderer ---
  // Lays out if anything changed since the last layout.
  void EnsureLayout();
  // JSON change list of everything that changed since the last call; empty
  // string when nothing did.
  std::string TakeChangeList();

  // Internal hooks used by nodes and behaviours.
  void OnNodeDirty(Node* node, uint32_t bits);
  void RegisterBehaviour(Behaviour* behaviour);
  void RefreshBehaviourLive(Behaviour* behaviour);
  // A node that got an animator; animators step in the order they were made.
  void RegisterAnimator(Node* node);
  bool InBuild() const { return buildDepth_ > 0; }
  uint32_t NextNodeId() { return nextNodeId_++; }
  bool layoutDirty() const { return layoutDirty_; }

 private:
  void CompleteSceneLoads();
  void RunPosted();
  void RunStarts();
  void RunUpdates();
  void StepRoutines();
  void RunEndOfFrame();
  void FlushDestroys();
  void StepAnimators(float dt);
  bool ResumeRoutine(const std::shared_ptr<RoutineState>& state);
  void ScheduleAfterSuspend(const std::shared_ptr<RoutineState>& state);
  void FinishRoutine(const std::shared_ptr<RoutineState>& state);
  void DestroyNow(Node* node);
  void CallDestroyHooks(Node* node);
  void ForgetBehaviours(Node* node);
  void CompactBehaviours();
  Vec2 ToCanvas(Vec2 topLeft) const;
  Node* DragHandlerNode(Node* from) const;

  std::unique_ptr<Node> root_;
  Node* sceneRoot_ = nullptr;
  Node* persistentRoot_ = nullptr;

  float deltaTime_ = 0;
  double time_ = 0;
  uint64_t frame_ = 0;

  std::vector<Behaviour*> behaviours_;  // ordered by (execution order, creation)
  bool behavioursNeedCompaction_ = false;
  int buildDepth_ = 0;
  std::vector<Behaviour*> pendingAwake_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::shared_ptr<RoutineState>> endOfFrameRoutines_;
  std::vector<std::function<void()>> endOfFrame_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<NodeHandle> pendingDestroy_;  // weak: a scene load may remove them first

  std::map<int, std::function<void(Node*)>> scenes_;
  std::map<std::string, std::function<Node*(Node*)>> templates_;
  struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    uint64_t requestFrame = 0;  // completes in a frame after this one
  };
  std::vector<PendingLoad> pendingLoads_;
  int activeScene_ = -1;

  TweenManager tweens_;
  std::vector<NodeHandle> animatorNodes_;

  struct Press {
    Vec2 start;
    Vec2 last;
    NodeHandle target;
    NodeHandle dragNode;
    bool dragging = false;
  };
  std::map<int, Press> presses_;
  std::map<int, std::function<void(const KeyEvent&)>> keyListeners_;
  int nextKeyToken_ = 1;

  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  float scaleFactor_ = 1.f;
  bool rootDirty_ = true;

  bool tearingDown_ = false;
  uint32_t nextNodeId_ = 1;
  bool layoutDirty_ = true;
  bool layoutRanSinceChangeList_ = false;
  std::vector<Node*> dirtyNodes_;
  std::vector<uint32_t> deletedIds_;
  std::string changeBuffer_;
};

}  // namespace marbleth
