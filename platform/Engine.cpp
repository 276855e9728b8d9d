#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/ChangeListBuilder.h"
#include "platform/LayoutEngine.h"
#include "platform/Raycaster.h"

namespace marbleth {

namespace {
Engine* g_engine = nullptr;
constexpr float kDragThreshold = 10.f;  // canvas units before a press becomes a drag
constexpr double kWaitEpsilon = 1e-6;

// The node or one of its ancestors waits for its deferred destroy.
bool InDestroyedSubtree(const Node* node) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n->IsDestroyRequested()) return true;
  }
  return false;
}
}  // namespace

Engine& Engine::Get() {
  if (!g_engine) {
    g_engine = new Engine();
    g_engine->root_ = std::make_unique<Node>("Root");
    g_engine->root_->RefreshActiveInHierarchy();
    g_engine->sceneRoot_ = g_engine->root_->CreateChild("Scene");
    g_engine->sceneRoot_->SetStretch();
    g_engine->persistentRoot_ = g_engine->root_->CreateChild("Persistent");
    g_engine->persistentRoot_->SetStretch();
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
  tearingDown_ = true;
  for (auto& r : routines_) r->finished = true;
  endOfFrame_.clear();
  tweens_.Clear();
  root_.reset();
  routines_.clear();
}

void Engine::OnNodeGone(Node* node) {
  Engine* e = Current();
  if (!e) return;
  if (node->inDirtyList_) {
    std::replace(e->dirtyNodes_.begin(), e->dirtyNodes_.end(), node, static_cast<Node*>(nullptr));
  }
  e->ForgetBehaviours(node);
}

// ---------------------------------------------------------------- frame

void Engine::Frame(float dt) {
  ++frame_;
  deltaTime_ = dt;
  time_ += dt;
  RunPosted();
  CompleteSceneLoads();
  RunStarts();
  RunUpdates();
  StepRoutines();
  tweens_.Step(dt);
  StepAnimators(dt);
  RunEndOfFrame();
  FlushDestroys();
  CompactBehaviours();
  EnsureLayout();
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

void Engine::Post(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(action));
}

void Engine::RunStarts() {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    // A behaviour whose node is about to go never starts.
    if (b && b->live_ && !b->started_ && !b->destroyed_ && !InDestroyedSubtree(b->node_)) {
      b->started_ = true;
      b->Start();
    }
  }
}

void Engine::RunUpdates() {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_ && b->started_ && !b->destroyed_) b->Update(deltaTime_);
  }
}

void Engine::RegisterAnimator(Node* node) {
  animatorNodes_.push_back(node->Handle());
}

// A list of the nodes with animators, so that a frame does not walk the tree.
void Engine::StepAnimators(float dt) {
  // Only those there at the start: an end event may make new animators.
  const size_t count = animatorNodes_.size();
  bool anyGone = false;
  for (size_t i = 0; i < count; ++i) {
    Node* n = animatorNodes_[i].Get();
    if (!n) {
      anyGone = true;
    } else if (n->activeInHierarchy_ && n->animator_) {
      n->animator_->Step(dt);
    }
  }
  if (!anyGone) return;
  animatorNodes_.erase(std::remove_if(animatorNodes_.begin(), animatorNodes_.end(),
                                      [](const NodeHandle& h) { return !h; }),
                       animatorNodes_.end());
}

void Engine::RunEndOfFrame() {
  std::vector<std::function<void()>> work;
  work.swap(endOfFrame_);
  for (auto& w : work) w();
}

void Engine::RunAtEndOfFrame(std::function<void()> action) {
  endOfFrame_.push_back(std::move(action));
}

// ---------------------------------------------------------------- behaviours

void Engine::RegisterBehaviour(Behaviour* b) {
  // The ordered insert below needs a list without the holes left by
  // behaviours destroyed earlier in this frame.
  CompactBehaviours();
  int order = b->ExecutionOrder();
  auto pos = std::upper_bound(
      behaviours_.begin(), behaviours_.end(), b,
      [order](Behaviour*, Behaviour* element) { return order < element->ExecutionOrder(); });
  behaviours_.insert(pos, b);
  if (InBuild()) {
    pendingAwake_.push_back(b);
  } else {
    RefreshBehaviourLive(b);
  }
}

void Engine::RefreshBehaviourLive(Behaviour* b) {
  if (!b || b->destroyed_) return;
  bool eligible = b->node_ && b->node_->activeInHierarchy_;
  if (eligible && !b->awoken_) {
    if (InBuild()) return;  // set up when the build ends
    b->awoken_ = true;
    b->Awake();
    if (b->destroyed_) return;
    eligible = b->node_->activeInHierarchy_;
  }
  bool live = eligible && b->enabled_ && b->awoken_ && !InDestroyedSubtree(b->node_);
  if (live == b->live_) return;
  b->live_ = live;
  if (live) {
    b->OnEnable();
  } else {
    StopRoutines(b);
    b->OnDisable();
  }
}

void Engine::ForgetBehaviours(Node* node) {
  for (auto& owned : node->behaviours_) {
    Behaviour* b = owned.get();
    StopRoutines(b);
    for (auto& entry : behaviours_) {
      if (entry == b) {
        entry = nullptr;
        behavioursNeedCompaction_ = true;
      }
    }
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), b),
                        pendingAwake_.end());
  }
}

void Engine::CompactBehaviours() {
  if (!behavioursNeedCompaction_) return;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                    behaviours_.end());
  behavioursNeedCompaction_ = false;
}

// ---------------------------------------------------------------- tree

void Engine::DontDestroyOnLoad(Node* node) {
  if (!node || node == root_.get() || node->parent_ == persistentRoot_) return;
  node->SetParent(persistentRoot_);
}

void Engine::Destroy(Node* node) {
  if (!node || node->destroyRequested_ || node == root_.get() || node == sceneRoot_ ||
      node == persistentRoot_) {
    return;
  }
  node->destroyRequested_ = true;
  pendingDestroy_.push_back(node->Handle());
}

void Engine::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<NodeHandle> handles;
    handles.swap(pendingDestroy_);
    for (auto& h : handles) {
      if (Node* n = h.Get()) DestroyNow(n);
    }
  }
}

void Engine::CallDestroyHooks(Node* node) {
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    if (b->live_) {
      b->live_ = false;
      StopRoutines(b);
      b->OnDisable();
    }
  }
  for (size_t i = 0; i < node->children_.size(); ++i) CallDestroyHooks(node->children_[i].get());
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    if (!b->destroyed_) {
      b->destroyed_ = true;
      StopRoutines(b);
      if (b->awoken_) b->OnDestroy();
    }
  }
}

void Engine::DestroyNow(Node* node) {
  node->destroyRequested_ = true;
  CallDestroyHooks(node);
  tweens_.KillAll(node);
  if (node->sentToRenderer_) deletedIds_.push_back(node->id_);
  Node* parent = node->parent_;
  if (!parent) return;
  auto owned = parent->DetachChild(node);
  owned.reset();
}

Node* Engine::Instantiate(const std::function<Node*(Node* parent)>& build, Node* parent) {
  ++buildDepth_;
  Node* made = nullptr;
  try {
    made = build(parent);
  } catch (...) {
    --buildDepth_;
    throw;
  }
  if (--buildDepth_ > 0) return made;
  std::vector<Behaviour*> pending;
  pending.swap(pendingAwake_);
  std::stable_sort(pending.begin(), pending.end(), [](Behaviour* a, Behaviour* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  std::vector<NodeHandle> owners;
  for (Behaviour* b : pending) owners.push_back(b->node_->Handle());
  for (size_t i = 0; i < pending.size(); ++i) {
    if (owners[i].Get()) RefreshBehaviourLive(pending[i]);
  }
  return made;
}

void Engine::RegisterTemplate(const std::string& name, std::function<Node*(Node*)> build) {
  templates_[name] = std::move(build);
}

bool Engine::HasTemplate(const std::string& name) const {
  return templates_.count(name) > 0;
}

std::vector<std::string> Engine::TemplateNames() const {
  std::vector<std::string> names;
  for (auto& [name, fn] : templates_) names.push_back(name);
  return names;
}

Node* Engine::Instantiate(const std::string& templateName, Node* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    std::cerr << "engine: no template named " << templateName << "\n";
    return nullptr;
  }
  auto build = it->second;  // copy: a builder may register templates
  return Instantiate(build, parent);
}

Node* Engine::FindNode(const std::string& name) const {
  return root_->FindDeep(name);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int index, std::function<void(Node*)> build) {
  scenes_[index] = std::move(build);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = index;
  pendingLoads_.push_back({op, frame_});
  return op;
}

void Engine::CompleteSceneLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> loads;
  std::vector<PendingLoad> later;
  for (auto& pending : pendingLoads_) {
    if (pending.requestFrame < frame_) {
      loads.push_back(std::move(pending.op));
    } else {
      later.push_back(std::move(pending));
    }
  }
  pendingLoads_.swap(later);
  for (auto& op : loads) {
    auto scene = scenes_.find(op->sceneIndex);
    if (scene == scenes_.end()) {
      std::cerr << "engine: no scene " << op->sceneIndex << "\n";
      op->isDone = true;
      continue;
    }
    while (!sceneRoot_->children_.empty()) DestroyNow(sceneRoot_->children_.back().get());
    activeScene_ = op->sceneIndex;
    auto build = scene->second;
    Instantiate(
        [&build](Node* parent) {
          build(parent);
          return parent;
        },
        sceneRoot_);
    op->isDone = true;
    auto callbacks = op->completed;
    for (auto& c : callbacks) c();
  }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (owner && (!owner->live_ || owner->destroyed_)) return {};
  auto state = std::make_shared<RoutineState>();
  state->routine = std::move(routine);
  state->owner = owner;
  routines_.push_back(state);
  RoutineHandle handle{std::weak_ptr<RoutineState>(state)};
  ResumeRoutine(state);
  return handle;
}

void Engine::StopRoutines(Behaviour* owner) {
  if (!owner) return;
  for (auto& r : routines_) {
    if (r->owner == owner) r->finished = true;
  }
}

bool Engine::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return true;
  auto h = state->routine.handle();
  h.resume();
  auto& promise = h.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      std::cerr << "routine failed: " << e.what() << "\n";
    } catch (...) {
      std::cerr << "routine failed\n";
    }
    promise.error = nullptr;
    FinishRoutine(state);
    return true;
  }
  if (h.done()) {
    FinishRoutine(state);
    return true;
  }
  if (state->finished) return true;  // stopped from inside
  ScheduleAfterSuspend(state);
  return false;
}

void Engine::ScheduleAfterSuspend(const std::shared_ptr<RoutineState>& state) {
  auto& promise = state->routine.handle().promise();
  state->waitFrame = frame_;
  switch (promise.wait) {
    case RoutineWait::Seconds:
      state->remaining = promise.seconds;
      break;
    case RoutineWait::EndOfFrame: {
      std::weak_ptr<RoutineState> weak = state;
      RunAtEndOfFrame([this, weak] {
        auto s = weak.lock();
        if (s && !s->finished) ResumeRoutine(s);
      });
      break;
    }
    case RoutineWait::Child: {
      auto child = std::make_shared<RoutineState>();
      child->routine = std::move(*promise.child);
      promise.child.reset();
      child->owner = state->owner;
      child->parent = state;
      state->child = child;
      routines_.push_back(child);
      ResumeRoutine(child);
      break;
    }
    default:
      break;
  }
}

void Engine::FinishRoutine(const std::shared_ptr<RoutineState>& state) {
  state->finished = true;
  auto parent = state->parent.lock();
  if (parent && !parent->finished && parent->child == state) {
    parent->child.reset();
    ResumeRoutine(parent);
  }
}

void Engine::StepRoutines() {
  std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->finished || s->waitFrame >= frame_) continue;
    auto& promise = s->routine.handle().promise();
    bool resume = false;
    switch (promise.wait) {
      case RoutineWait::NextFrame:
        resume = true;
        break;
      case RoutineWait::Seconds:
        s->remaining -= deltaTime_;
        resume = s->remaining <= kWaitEpsilon;
        break;
      case RoutineWait::Until:
        resume = !promise.until || promise.until();
        break;
      default:
        break;
    }
    if (resume) ResumeRoutine(s);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(),
                     [](const std::shared_ptr<RoutineState>& s) { return s->finished; }),
      routines_.end());
}

// ---------------------------------------------------------------- input

Vec2 Engine::ToCanvas(Vec2 topLeft) const {
  Vec2 size = canvasSize();
  return {topLeft.x, size.y - topLeft.y};
}

Node* Engine::Raycast(Vec2 canvasPoint) {
  EnsureLayout();
  return Raycaster::Raycast(root_.get(), canvasPoint);
}

Button* Engine::ButtonAt(Vec2 canvasPoint, bool* blocked) {
  EnsureLayout();
  return Raycaster::ButtonAt(root_.get(), canvasPoint, blocked);
}

// The node's enabled drag handler, or null.
static IDragHandler* HandlerOf(Node* n) {
  if (!n) return nullptr;
  for (auto& b : n->Behaviours()) {
    if (b->IsActiveAndEnabled()) {
      if (auto* h = dynamic_cast<IDragHandler*>(b.get())) return h;
    }
  }
  return nullptr;
}

Node* Engine::DragHandlerNode(Node* from) const {
  for (Node* n = from; n; n = n->parent_) {
    if (HandlerOf(n)) return n;
  }
  return nullptr;
}

void Engine::PointerDown(int pointerId, Vec2 canvasTopLeft) {
  Vec2 p = ToCanvas(canvasTopLeft);
  Press press;
  press.start = p;
  press.last = p;
  Node* hit = Raycast(p);
  if (hit) {
    press.target = hit->Handle();
    if (Node* d = DragHandlerNode(hit)) {
      press.dragNode = d->Handle();
      PointerEvent e{p, p, {}, pointerId, false};
      if (auto* h = HandlerOf(d)) h->OnInitializePotentialDrag(e);
    }
  }
  presses_[pointerId] = press;
}

void Engine::PointerMove(int pointerId, Vec2 canvasTopLeft) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press& press = it->second;
  Vec2 p = ToCanvas(canvasTopLeft);
  PointerEvent e{p, press.start, p - press.last, pointerId, false};
  if (!press.dragging) {
    Vec2 moved = p - press.start;
    if (std::hypot(moved.x, moved.y) < kDragThreshold) return;
    press.dragging = true;
    e.delta = p - press.start;
    if (auto* h = HandlerOf(press.dragNode.Get())) h->OnBeginDrag(e);
  } else if (auto* h = HandlerOf(press.dragNode.Get())) {
    h->OnDrag(e);
  }
  press.last = p;
}

void Engine::PointerUp(int pointerId, Vec2 canvasTopLeft) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press press = it->second;
  presses_.erase(it);
  Vec2 p = ToCanvas(canvasTopLeft);
  if (press.dragging) {
    PointerEvent e{p, press.start, p - press.last, pointerId, false};
    if (auto* h = HandlerOf(press.dragNode.Get())) h->OnEndDrag(e);
    return;
  }
  Node* pressed = press.target.Get();
  if (!pressed) return;
  bool blocked = false;
  Button* released = ButtonAt(p, &blocked);
  if (released && !blocked && released == Raycaster::NearestButton(pressed)) released->Invoke();
}

void Engine::KeyInput(const KeyEvent& event) {
  auto listeners = keyListeners_;
  for (auto& [token, fn] : listeners) fn(event);
}

int Engine::AddKeyListener(std::function<void(const KeyEvent&)> listener) {
  int token = nextKeyToken_++;
  keyListeners_[token] = std::move(listener);
  return token;
}

void Engine::RemoveKeyListener(int token) {
  keyListeners_.erase(token);
}

static Node* FindById(Node* n, uint32_t id) {
  if (n->Id() == id) return n;
  for (auto& c : n->Children()) {
    if (Node* f = FindById(c.get(), id)) return f;
  }
  return nullptr;
}

void Engine::ActivateButton(uint32_t nodeId) {
  Node* n = FindById(root_.get(), nodeId);
  if (!n || !n->button() || !n->ActiveInHierarchy()) return;
  bool blocked = false;
  Button* b = ButtonAt(n->WorldRect().Center(), &blocked);
  if (b == n->button() && !blocked) b->Invoke();
}

// ---------------------------------------------------------------- screen

void Engine::SetScreen(int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) return;
  if (widthPx == screenWidth_ && heightPx == screenHeight_) return;
  screenWidth_ = widthPx;
  screenHeight_ = heightPx;
  rootDirty_ = true;
  layoutDirty_ = true;
}

void Engine::SetCanvasScaleFactor(float factor) {
  if (!(factor > 0) || factor == scaleFactor_) return;
  scaleFactor_ = factor;
  rootDirty_ = true;
  layoutDirty_ = true;
}

Vec2 Engine::canvasSize() const {
  return {static_cast<float>(screenWidth_) / scaleFactor_,
          static_cast<float>(screenHeight_) / scaleFactor_};
}

// ---------------------------------------------------------------- application

void Engine::ApplicationPause(bool paused) {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_) b->OnApplicationPause(paused);
  }
}

void Engine::ApplicationQuit() {
  std::vector<Behaviour*> snapshot = behaviours_;
  for (Behaviour* b : snapshot) {
    if (b && b->live_) b->OnApplicationQuit();
  }
}

// ---------------------------------------------------------------- renderer

void Engine::OnNodeDirty(Node* node, uint32_t bits) {
  if (bits & (kDirtyRect | kDirtyActive | kDirtyChildren | kDirtyCreated)) layoutDirty_ = true;
  node->dirty_ |= bits;
  if (!node->inDirtyList_) {
    node->inDirtyList_ = true;
    dirtyNodes_.push_back(node);
  }
}

void Engine::EnsureLayout() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  layoutRanSinceChangeList_ = true;
  LayoutEngine::Layout(root_.get(), canvasSize());
}

std::string Engine::TakeChangeList() {
  EnsureLayout();
  bool fullPass = layoutRanSinceChangeList_;
  layoutRanSinceChangeList_ = false;
  ChangeListBuilder builder(changeBuffer_);
  if (rootDirty_) {
    Vec2 size = canvasSize();
    builder.Root(root_.get(), size, scaleFactor_, screenWidth_, screenHeight_);
    rootDirty_ = false;
  }
  for (uint32_t id : deletedIds_) builder.Deleted(id);
  deletedIds_.clear();
  if (fullPass) {
    builder.FullPass(root_.get());
  } else {
    for (Node* n : dirtyNodes_) {
      if (n) builder.Changed(n);
    }
  }
  for (Node* n : dirtyNodes_) {
    if (n) {
      n->inDirtyList_ = false;
      n->dirty_ = 0;
    }
  }
  dirtyNodes_.clear();
  return builder.Finish();
}

}  // namespace marbleth
