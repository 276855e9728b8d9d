#include "platform/Raycaster.h"

#include <climits>
#include <cstdint>

#include "platform/Node.h"

namespace marbleth {

namespace {

struct Hit {
  Node* node = nullptr;
  int sort = INT_MIN;
  uint64_t order = 0;
};

void Visit(Node* n, Vec2 p, int sort, uint64_t& counter, Hit& best) {
  if (!n->ActiveSelf()) return;
  if (n->canvasGroup() && !n->canvasGroup()->blocksRaycasts()) return;
  if (n->overrideSorting()) sort = n->sortingOrder();
  uint64_t order = ++counter;
  Rect r = n->WorldRect();
  bool target = (n->image() && n->image()->raycastTarget()) || (n->button() && !n->image());
  if (target && r.Contains(p) && (sort > best.sort || (sort == best.sort && order > best.order))) {
    best = {n, sort, order};
  }
  if (n->mask() && !r.Contains(p)) return;
  for (auto& c : n->Children()) Visit(c.get(), p, sort, counter, best);
}

}  // namespace

Node* Raycaster::Raycast(Node* root, Vec2 canvasPoint) {
  Hit best;
  uint64_t counter = 0;
  Visit(root, canvasPoint, 0, counter, best);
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

}  // namespace marbleth
