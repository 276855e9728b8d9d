/*
 * Turns pointer, wheel, key and activation events into calls on scene nodes. Points are flipped to
 * a bottom-left origin, hit-tested on an ensured layout, and handed to live handlers found by
 * walking up from the node hit. PointerDown opens a record per pointer id, which PointerMove
 * updates and PointerUp removes; moves and releases without one are ignored. Nodes and the focus
 * are held as handles and looked up again on use, since they may vanish between events.
 */
#include "platform/InputDispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Raycaster.h"

namespace marbleth {

namespace {

// The node's first live behaviour of that interface, or null.
template <class T>
T* LiveHandlerOf(Node* n, Behaviour** owner = nullptr) {
  if (!n) return nullptr;
  for (auto& b : n->Behaviours()) {
    if (!b->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<T*>(b.get())) {
      if (owner) *owner = b.get();
      return h;
    }
  }
  return nullptr;
}

template <class T>
Node* NearestWith(Node* from) {
  for (Node* n = from; n; n = n->Parent()) {
    if (LiveHandlerOf<T>(n)) return n;
  }
  return nullptr;
}

bool IsScrollKey(const std::string& key) {
  return key == "PageUp" || key == "PageDown" || key == "Home" || key == "End";
}

Node* FindById(Node* n, uint32_t id) {
  if (n->Id() == id) return n;
  for (auto& c : n->Children()) {
    if (Node* f = FindById(c.get(), id)) return f;
  }
  return nullptr;
}

}  // namespace

Vec2 InputDispatcher::ToCanvas(Vec2 topLeft) const {
  return {topLeft.x, engine_.canvasSize().y - topLeft.y};
}

Node* InputDispatcher::Raycast(Vec2 canvasPoint) {
  engine_.EnsureLayout();
  return Raycaster::Raycast(engine_.root(), canvasPoint);
}

Button* InputDispatcher::ButtonAt(Vec2 canvasPoint, bool* blocked) {
  engine_.EnsureLayout();
  return Raycaster::ButtonAt(engine_.root(), canvasPoint, blocked);
}

// A zero, negative or non-finite scale is ignored and the previous one stays, which keeps the drag
// threshold usable.
void InputDispatcher::SetCanvasUnitsPerCssPixel(float units) {
  if (units > 0 && std::isfinite(units)) unitsPerCssPixel_ = units;
}

// When neither the node nor an ancestor scrolls, the earlier focus stays.
void InputDispatcher::Focus(Node* hit) {
  Behaviour* owner = nullptr;
  for (Node* n = hit; n; n = n->Parent()) {
    if (LiveHandlerOf<IScrollHandler>(n, &owner)) {
      focus_ = owner->Handle();
      return;
    }
  }
}

IScrollHandler* InputDispatcher::FocusedScroller() const {
  Behaviour* b = focus_.Get();
  if (!b || !b->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<IScrollHandler*>(b);
}

void InputDispatcher::PointerDown(int pointerId, Vec2 canvasTopLeft) {
  Vec2 p = ToCanvas(canvasTopLeft);
  Press press;
  press.start = p;
  press.last = p;
  if (Node* hit = Raycast(p)) {
    press.target = hit->Handle();
    Focus(hit);
    if (Node* d = NearestWith<IDragHandler>(hit)) {
      press.dragNode = d->Handle();
      PointerEvent e{p, p, {}, pointerId, false};
      LiveHandlerOf<IDragHandler>(d)->OnInitializePotentialDrag(e);
    }
  }
  presses_[pointerId] = press;
}

void InputDispatcher::PointerMove(int pointerId, Vec2 canvasTopLeft) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press& press = it->second;
  Vec2 p = ToCanvas(canvasTopLeft);
  PointerEvent e{p, press.start, p - press.last, pointerId, false};
  IDragHandler* handler = LiveHandlerOf<IDragHandler>(press.dragNode.Get());
  if (!press.dragging) {
    Vec2 moved = p - press.start;
    // At the default scale the threshold is 8 * 2.8 = 22.4 units: a move of (20, 10) is about
    // 22.36 long and waits, (20, 11) is about 22.8 and begins the drag. The first delta covers the
    // whole way from the press point, so no movement is lost.
    if (!handler || std::hypot(moved.x, moved.y) < dragThreshold()) return;
    press.dragging = true;
    e.delta = moved;
    handler->OnBeginDrag(e);
  } else if (handler) {
    handler->OnDrag(e);
  }
  // Advances even when the handler has gone; the press stays a drag, so its release will not
  // click.
  press.last = p;
}

void InputDispatcher::PointerUp(int pointerId, Vec2 canvasTopLeft) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  // Copied and taken out before handlers run, so they find the press already ended and may change
  // presses_.
  Press press = it->second;
  presses_.erase(it);
  Vec2 p = ToCanvas(canvasTopLeft);
  if (press.dragging) {
    PointerEvent e{p, press.start, p - press.last, pointerId, false};
    if (auto* h = LiveHandlerOf<IDragHandler>(press.dragNode.Get())) h->OnEndDrag(e);
    return;
  }
  Node* pressed = press.target.Get();
  if (!pressed) return;
  bool blocked = false;
  Button* released = ButtonAt(p, &blocked);
  if (released && !blocked && released == Raycaster::NearestButton(pressed)) released->Invoke();
}

void InputDispatcher::Wheel(Vec2 canvasTopLeft, float deltaY) {
  if (deltaY == 0 || !std::isfinite(deltaY)) return;
  Node* hit = Raycast(ToCanvas(canvasTopLeft));
  for (Node* n = hit; n; n = n->Parent()) {
    Behaviour* owner = nullptr;
    IScrollHandler* h = LiveHandlerOf<IScrollHandler>(n, &owner);
    // A scroller that returns false lets the wheel go on to its ancestors; the focus moves to the
    // one that used it.
    if (h && h->OnScroll(deltaY)) {
      focus_ = owner->Handle();
      return;
    }
  }
}

void InputDispatcher::Key(const KeyEvent& event) {
  if (IsScrollKey(event.key)) {
    // The release of a key the scroll view took is its too.
    auto taken = std::find(takenKeys_.begin(), takenKeys_.end(), event.key);
    // Matched against takenKeys_ and not the present focus, so listeners do not get a lone release
    // when the focus changed while the key was down.
    if (!event.down && taken != takenKeys_.end()) {
      takenKeys_.erase(taken);
      return;
    }
    IScrollHandler* s = event.down ? FocusedScroller() : nullptr;
    if (s && s->OnScrollKey(event.key)) {
      if (taken == takenKeys_.end()) takenKeys_.push_back(event.key);
      return;
    }
  }
  // Called from a copy, because a listener may add or remove listeners: one added now waits for
  // the next event, one removed now still gets this one.
  auto listeners = keyListeners_;
  for (auto& [token, fn] : listeners) fn(event);
}

int InputDispatcher::AddKeyListener(std::function<void(const KeyEvent&)> listener) {
  int token = nextKeyToken_++;
  keyListeners_[token] = std::move(listener);
  return token;
}

void InputDispatcher::RemoveKeyListener(int token) {
  keyListeners_.erase(token);
}

void InputDispatcher::ActivateButton(uint32_t nodeId) {
  Node* n = FindById(engine_.root(), nodeId);
  if (!n || !n->button() || !n->ActiveInHierarchy()) return;
  bool blocked = false;
  Button* b = ButtonAt(n->WorldRect().Center(), &blocked);
  if (b == n->button() && !blocked) b->Invoke();
}

// focus_ and nextKeyToken_ are kept, so a token from before the call cannot match a listener added
// later.
void InputDispatcher::Clear() {
  presses_.clear();
  takenKeys_.clear();
  keyListeners_.clear();
}

}  // namespace marbleth
