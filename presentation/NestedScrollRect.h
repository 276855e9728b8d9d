#pragma once
#include <vector>

#include "platform/ScrollView.h"

namespace marbleth {

// A scroll view that may sit inside other scroll views. A drag that starts
// along an axis this view does not scroll (a mostly vertical drag on a
// horizontal-only list, or the other way round) is handed, begin to end, to
// every drag handler above it; this view then does not move. The notice that
// a press may become a drag reaches both the ancestors and this view.
class NestedScrollRect : public ScrollView {
 public:
  // Set at drag begin, cleared at drag end.
  bool routeToParent = false;

  void OnInitializePotentialDrag(PointerEvent& e) override;
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

 private:
  // Live drag handlers on the ancestors of this node, nearest first.
  std::vector<IDragHandler*> AncestorHandlers() const;
};

}  // namespace marbleth
