/*
 * Picks at drag begin whether a drag goes to the ancestors or to this view and keeps that choice
 * until drag end, while the ancestor list is gathered anew for each event.
 */
#include "presentation/NestedScrollRect.h"

#include <cmath>

#include "platform/Node.h"

namespace marbleth {

std::vector<IDragHandler*> NestedScrollRect::AncestorHandlers() const {
  std::vector<IDragHandler*> handlers;
  for (Node* n = node()->Parent(); n; n = n->Parent()) {
    for (auto& b : n->Behaviours()) {
      if (!b->IsActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<IDragHandler*>(b.get())) handlers.push_back(h);
    }
  }
  return handlers;
}

void NestedScrollRect::OnInitializePotentialDrag(PointerEvent& e) {
  for (IDragHandler* h : AncestorHandlers()) h->OnInitializePotentialDrag(e);
  ScrollView::OnInitializePotentialDrag(e);
}

void NestedScrollRect::OnBeginDrag(PointerEvent& e) {
  float dx = std::fabs(e.delta.x);
  float dy = std::fabs(e.delta.y);
  // With vertical scrolling off, a delta of (3, -10) gives dx 3 < dy 10 and goes to the ancestors.
  // Equal dx and dy stay here, as does every drag when both axes scroll.
  routeToParent = (!horizontal && dx > dy) || (!vertical && dx < dy);
  if (routeToParent) {
    for (IDragHandler* h : AncestorHandlers()) h->OnBeginDrag(e);
  } else {
    ScrollView::OnBeginDrag(e);
  }
}

void NestedScrollRect::OnDrag(PointerEvent& e) {
  if (routeToParent) {
    for (IDragHandler* h : AncestorHandlers()) h->OnDrag(e);
  } else {
    ScrollView::OnDrag(e);
  }
}

void NestedScrollRect::OnEndDrag(PointerEvent& e) {
  if (routeToParent) {
    for (IDragHandler* h : AncestorHandlers()) h->OnEndDrag(e);
  } else {
    ScrollView::OnEndDrag(e);
  }
  routeToParent = false;
}

}  // namespace marbleth
