/*
 * Runs the engine by hand for tests. Everything that passes time ends in Step, which moves the
 * clock, runs one frame and keeps its change list. Pointer, wheel and key input is posted first
 * and then stepped, so its effects are visible when the call returns. Nodes are looked up afresh
 * in the engine's tree on each call. The engine is shared through Engine::Get and reset when a
 * driver is created or destroyed, so two drivers can't be used side by side.
 */
#include "platform/headless/TestDriver.h"

#include <functional>

#include "platform/Raycaster.h"

namespace marbleth {

TestDriver::TestDriver(uint32_t seed) {
  Engine::Reset();
  platform_ = std::make_unique<HeadlessPlatform>(seed);
  Engine::Get().SetScreen(platform_->device.width, platform_->device.height);
}

TestDriver::~TestDriver() {
  // The engine is reset while the platform still exists; keep this order.
  Engine::Reset();
  platform_.reset();
}

void TestDriver::Step(float dt) {
  // The clock moves first, so code running in the frame already reads the new time.
  platform_->clock.AdvanceSeconds(dt);
  Engine::Get().Frame(dt);
  lastChangeList_ = Engine::Get().TakeChangeList();
}

void TestDriver::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void TestDriver::Advance(double seconds, float dt) {
  double elapsed = 0;
  // The last step is shortened to fit: 0.04 s at 1/60 runs two full frames and one of about 0.0067
  // s. The small tolerance keeps rounding from adding a sliver of a frame.
  while (elapsed + 1e-9 < seconds) {
    float step = static_cast<float>(std::min<double>(dt, seconds - elapsed));
    Step(step);
    elapsed += step;
  }
}

bool TestDriver::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
  double elapsed = 0;
  // Tested before the first frame and again after the last, so a condition that already holds
  // costs no frame and a limit of 0 means a single check.
  while (!condition()) {
    if (elapsed >= maxSeconds) return false;
    Step();
    elapsed += kFrame;
  }
  return true;
}

namespace {
// Depth first, each parent ahead of its children, which sets the order of FindAll and of the
// search in Find.
void Collect(Node* n, const std::string& name, std::vector<Node*>& out) {
  if (n->Name() == name) out.push_back(n);
  for (auto& c : n->Children()) Collect(c.get(), name, out);
}
}  // namespace

Node* TestDriver::Find(const std::string& nameOrPath) const {
  Node* root = Engine::Get().root();
  size_t slash = nameOrPath.find('/');
  if (slash == std::string::npos) return root->FindDeep(nameOrPath);
  if (Node* fromRoot = root->Find(nameOrPath)) return fromRoot;
  std::string first = nameOrPath.substr(0, slash);
  std::string rest = nameOrPath.substr(slash + 1);
  // For "Row/Label", each node named Row is tried in turn until one has a Label below it, so a Row
  // without one doesn't end the search.
  for (Node* start : FindAll(first)) {
    if (Node* found = start->Find(rest)) return found;
  }
  return nullptr;
}

std::vector<Node*> TestDriver::FindAll(const std::string& name) const {
  std::vector<Node*> out;
  Collect(Engine::Get().root(), name, out);
  return out;
}

bool TestDriver::IsShown(const std::string& nameOrPath) const {
  Node* n = Find(nameOrPath);
  return n && n->ActiveInHierarchy();
}

std::string TestDriver::TextOf(const std::string& nameOrPath) const {
  Node* n = Find(nameOrPath);
  // The marker lets a failed comparison show a missing node apart from one with no text.
  if (!n) return "<missing " + nameOrPath + ">";
  if (n->text()) return n->text()->text();
  // Looks one level down only, as for a button whose label is a direct child.
  for (auto& c : n->Children()) {
    if (c->text()) return c->text()->text();
  }
  return "";
}

bool TestDriver::Tap(const std::string& nameOrPath) {
  return Tap(Find(nameOrPath));
}

bool TestDriver::Tap(Node* node) {
  if (!node || !node->ActiveInHierarchy()) {
    // A frame passes even when the tap can't happen, as with a tap that does.
    Step();
    return false;
  }
  // Whether the tap reaches this node's button is decided by the same
  // raycast the tap itself uses, just before it.
  // Where the centre is drawn: a node scaling in takes taps where it shows.
  Vec2 centre = Raycaster::DrawnPoint(node, node->WorldRect().Center());
  bool blocked = false;
  Button* hit = Engine::Get().input().ButtonAt(centre, &blocked);
  bool fired = hit && hit == node->button() && !blocked;
  // The handlers run in here and may change the tree, so the result is settled beforehand and the
  // node isn't touched afterwards.
  TapAt(centre);
  return fired;
}

Vec2 TestDriver::TopLeft(Vec2 canvasPoint) const {
  // Flips y between bottom-left and top-left origins: on a canvas 600 high, y 100 becomes 500.
  return {canvasPoint.x, Engine::Get().canvasSize().y - canvasPoint.y};
}

void TestDriver::TapAt(Vec2 canvasPoint) {
  Engine& e = Engine::Get();
  Vec2 at = TopLeft(canvasPoint);
  // Each tap or drag takes a new pointer id from the shared counter, so gestures don't mix.
  int id = ++taps_;
  e.Post([id, at] { Engine::Get().PointerDown(id, at); });
  e.Post([id, at] { Engine::Get().PointerUp(id, at); });
  Step();
}

void TestDriver::Drag(Vec2 from, Vec2 to, int steps) {
  Engine& e = Engine::Get();
  int id = ++taps_;
  Vec2 start = TopLeft(from);
  e.Post([id, start] { Engine::Get().PointerDown(id, start); });
  for (int i = 1; i <= steps; ++i) {
    // Starts at 1/steps and ends at 1: five steps give 0.2 to 1.0, so the last move already lies
    // on the end point.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Vec2 p = TopLeft(from + (to - from) * t);
    e.Post([id, p] { Engine::Get().PointerMove(id, p); });
    Step();
  }
  Vec2 end = TopLeft(to);
  e.Post([id, end] { Engine::Get().PointerUp(id, end); });
  Step();
}

void TestDriver::Wheel(Vec2 canvasPoint, float deltaY) {
  Vec2 at = TopLeft(canvasPoint);
  Engine::Get().Post([at, deltaY] { Engine::Get().Wheel(at, deltaY); });
  Step();
}

bool TestDriver::Type(const std::string& nameOrPath, const std::string& text, TypingEnd end) {
  Node* node = Find(nameOrPath);
  TextInput* field = node ? node->textInput() : nullptr;
  if (!field) return false;
  // These calls go to the field directly, not through Post, so its handlers run before the frame.
  // Submit must come before EndEdit to match Enter.
  field->Focus();
  field->Receive(text);
  if (end == TypingEnd::Submit) field->Submit();
  field->EndEdit();
  Step();
  return true;
}

void TestDriver::PressKey(const std::string& key) {
  Engine& e = Engine::Get();
  e.Post([key] { Engine::Get().KeyInput({key, true}); });
  e.Post([key] { Engine::Get().KeyInput({key, false}); });
  Step();
}

}  // namespace marbleth
