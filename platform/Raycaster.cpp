/*
 * Walks the node tree from parent to child and keeps the best hit so far, while Space carries the
 * scales gathered on the way down. Visit compares the tap with unscaled layout rectangles by
 * undoing those scales; DrawnPoint applies the same Space the other way. ButtonAt climbs from the
 * hit node to a button, so a tap on a label inside a button reaches that button.
 */
#include "platform/Raycaster.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/Node.h"

namespace marbleth {

namespace {

struct Hit {
  Node* node = nullptr;
  int sort = INT_MIN;
  uint64_t order = 0;
};

// The tap point in a subtree's unscaled layout space: scales around the
// pivots above undone. x = (p - offset) / scale per axis.
struct Space {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Vec2 ToLocal(Vec2 p) const { return {(p.x - offset.x) / scale.x, (p.y - offset.y) / scale.y}; }
};

// The space of the node's subtree: its own scale applied around its pivot,
// inside the parent's space.
Space Enter(const Space& outer, Node* n, const Rect& r) {
  Vec3 s = n->localScale();
  if (s.x == 1 && s.y == 1) return outer;
  Vec2 pivot{r.x + r.width * n->pivot().x, r.y + r.height * n->pivot().y};
  Space inner;
  inner.scale = {outer.scale.x * s.x, outer.scale.y * s.y};
  // Chosen so that the pivot stays in place. With outer at scale 1 and offset 0, a pivot at 100
  // and a scale of 0.5 give offset 50: a tap at 60 maps to (60 - 50) / 0.5 = 20, and 100 maps to
  // 100.
  inner.offset = {outer.scale.x * pivot.x * (1 - s.x) + outer.offset.x,
                  outer.scale.y * pivot.y * (1 - s.y) + outer.offset.y};
  return inner;
}

void Visit(Node* n, Vec2 p, const Space& outer, int sort, uint64_t& counter, Hit& best) {
  if (!n->ActiveSelf()) return;
  if (n->canvasGroup() && !n->canvasGroup()->blocksRaycasts()) return;
  // ToLocal divides by the scale, so a zero must be turned away first.
  if (n->localScale().x == 0 || n->localScale().y == 0) return;
  if (n->overrideSorting()) sort = n->sortingOrder();
  uint64_t order = ++counter;
  Rect r = n->WorldRect();
  Space space = Enter(outer, n, r);
  bool inside = r.Contains(space.ToLocal(p));
  bool target = (n->image() && n->image()->raycastTarget()) || (n->button() && !n->image());
  if (target && inside && (sort > best.sort || (sort == best.sort && order > best.order))) {
    best = {n, sort, order};
  }
  if (n->mask() && !inside) return;
  // Children are visited even when the point lies outside this node, since they may reach beyond
  // it; only a mask cuts them off.
  for (auto& c : n->Children()) Visit(c.get(), p, space, sort, counter, best);
}

}  // namespace

Node* Raycaster::Raycast(Node* root, Vec2 canvasPoint) {
  Hit best;
  uint64_t counter = 0;
  Visit(root, canvasPoint, Space{}, 0, counter, best);
  return best.node;
}

bool Raycaster::IsInteractable(Node* buttonNode) {
  if (!buttonNode->button() || !buttonNode->button()->interactable()) return false;
  for (Node* n = buttonNode; n; n = n->Parent()) {
    if (n->canvasGroup() && !n->canvasGroup()->interactable()) return false;
  }
  return true;
}

Button* Raycaster::NearestButton(Node* node) {
  for (Node* n = node; n; n = n->Parent()) {
    if (n->button()) return n->button();
  }
  return nullptr;
}

Button* Raycaster::ButtonAt(Node* root, Vec2 canvasPoint, bool* blocked) {
  Button* button = NearestButton(Raycast(root, canvasPoint));
  if (blocked) *blocked = button && !IsInteractable(button->node());
  return button;
}

Vec2 Raycaster::DrawnPoint(Node* node, Vec2 layoutPoint) {
  std::vector<Node*> chain;
  for (Node* n = node; n; n = n->Parent()) chain.push_back(n);
  Space space;
  // Root first, because Enter needs the finished space of the parent.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    space = Enter(space, *it, (*it)->WorldRect());
  return {space.offset.x + space.scale.x * layoutPoint.x,
          space.offset.y + space.scale.y * layoutPoint.y};
}

}  // namespace marbleth
