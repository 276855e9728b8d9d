/*
 * Holds the single engine instance and drives the parts it owns through each frame. Get builds the
 * instance on first use, Current hides it during teardown, and Reset deletes it. Screen and scale
 * changes mark the whole tree for layout and set rootDirty_, which makes the next TakeChangeList
 * send the root data.
 */
#include "platform/Engine.h"

#include <iostream>

namespace marbleth {

namespace {
Engine* g_engine = nullptr;
}  // namespace

Engine& Engine::Get() {
  if (!g_engine) {
    g_engine = new Engine();
    // Runs after g_engine is set, so code reached from here that calls Get finds this engine
    // instead of building a second one.
    g_engine->CreateRoots();
  }
  return *g_engine;
}

Engine* Engine::Current() {
  return g_engine && !g_engine->tearingDown_ ? g_engine : nullptr;
}

void Engine::Reset() {
  delete g_engine;
  g_engine = nullptr;
}

Engine::Engine() = default;

Engine::~Engine() {
  // Set first, as g_engine still points here during the delete: Current then returns null, and
  // OnNodeGone leaves the parts alone while root_ frees its nodes.
  tearingDown_ = true;
  routines_.Clear();
  work_.Clear();
  tweens_.Clear();
  root_.reset();
}

void Engine::CreateRoots() {
  root_ = std::make_unique<Node>("Root");
  root_->RefreshActiveInHierarchy();
  sceneRoot_ = root_->CreateChild("Scene");
  sceneRoot_->SetStretch();
  persistentRoot_ = root_->CreateChild("Persistent");
  persistentRoot_->SetStretch();
}

void Engine::OnNodeGone(Node* node) {
  Engine* e = Current();
  if (!e) return;
  e->changes_.OnNodeGone(node);
  e->behaviours_.Forget(node);
}

// ---------------------------------------------------------------- frame

void Engine::Frame(float dt) {
  // The clock moves first so that the steps below see this frame's time.
  ++time_.frame;
  time_.deltaTime = dt;
  time_.time += dt;
  work_.RunPosted();
  scenes_.CompleteLoads();
  behaviours_.RunStarts();
  RunFixedSteps(dt);
  behaviours_.RunUpdates(dt);
  routines_.Step();
  tweens_.Step(dt);
  animators_.Step(dt);
  work_.RunEndOfFrame();
  // Runs after the end-of-frame work, which can still use nodes awaiting destruction, and before
  // EnsureLayout, so freed nodes have left the layout roots by then.
  destroys_.Flush();
  behaviours_.Compact();
  EnsureLayout();
}

void Engine::RunFixedSteps(float dt) {
  const int steps = fixedStep_.Advance(dt);
  for (int i = 0; i < steps; ++i) behaviours_.RunFixedUpdates(FixedStep::kStep);
}

// ---------------------------------------------------------------- tree

void Engine::DontDestroyOnLoad(Node* node) {
  if (!node || node == root_.get() || node->Parent() == persistentRoot_) return;
  node->SetParent(persistentRoot_);
}

void Engine::Destroy(Node* node) {
  destroys_.Request(node, {root_.get(), sceneRoot_, persistentRoot_});
}

Node* Engine::Instantiate(const std::function<Node*(Node* parent)>& build, Node* parent) {
  behaviours_.BeginBuild();
  Node* made = nullptr;
  try {
    made = build(parent);
  } catch (...) {
    // A build that throws must still close its BeginBuild before the exception goes on.
    behaviours_.EndBuild();
    throw;
  }
  behaviours_.EndBuild();
  return made;
}

Node* Engine::Instantiate(const std::string& templateName, Node* parent) {
  auto build = templates_.Find(templateName);
  if (!build) {
    std::cerr << "engine: no template named " << templateName << "\n";
    return nullptr;
  }
  return Instantiate(build, parent);
}

Node* Engine::FindNode(const std::string& name) const {
  return root_->FindDeep(name);
}

// ---------------------------------------------------------------- screen

void Engine::SetScreen(int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) return;
  if (widthPx == screenWidth_ && heightPx == screenHeight_) return;
  screenWidth_ = widthPx;
  screenHeight_ = heightPx;
  rootDirty_ = true;
  changes_.InvalidateAll(root_.get());
}

void Engine::SetCanvasScaleFactor(float factor) {
  // Written as a negation so that NaN is rejected along with zero and negatives; canvasSize
  // divides by this factor.
  if (!(factor > 0) || factor == scaleFactor_) return;
  scaleFactor_ = factor;
  rootDirty_ = true;
  changes_.InvalidateAll(root_.get());
}

// With a 1080 by 1920 screen and a factor of 2, the canvas is 540 by 960.
Vec2 Engine::canvasSize() const {
  return {static_cast<float>(screenWidth_) / scaleFactor_,
          static_cast<float>(screenHeight_) / scaleFactor_};
}

// ---------------------------------------------------------------- renderer

std::string Engine::TakeChangeList() {
  ChangeTracker::Screen screen{canvasSize(), scaleFactor_, screenWidth_, screenHeight_};
  bool sendRoot = rootDirty_;
  rootDirty_ = false;
  return changes_.TakeChangeList(root_.get(), screen, sendRoot);
}

}  // namespace marbleth
