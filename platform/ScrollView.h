#pragma once
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace marbleth {

// A scroll view: its node is the viewport, `content` a child of it (unscaled)
// whose anchored position moves with drags. Movement is clamped so that
// content larger than the viewport never leaves a gap at either edge; along
// an axis where the content fits inside the viewport it does not move.
// `horizontal` and `vertical` switch scrolling per axis. Drag positions and
// deltas are canvas units; the content follows the pointer from the press
// point on (the begin-drag delta included); there is no inertia.
class ScrollView : public Behaviour, public IDragHandler {
 public:
  bool horizontal = true;
  bool vertical = true;
  // The moving child; held weakly (a destroyed content stops scrolling).
  Node* content() const { return content_.Get(); }
  void SetContent(Node* content);
  // Called with the applied movement whenever the content moves.
  std::vector<std::function<void(Vec2)>> onValueChanged;

  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

  bool dragging() const { return dragging_; }

  // Moves the content by `delta` along the enabled axes, clamped; returns the
  // movement applied.
  Vec2 ScrollBy(Vec2 delta);

  // Scroll positions from 0 to 1: 0 shows the content's left (bottom) edge,
  // 1 its right (top) edge. 0 when the content fits along that axis.
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

 private:
  struct AxisRange {
    float offset;  // content's lower edge minus the viewport's lower edge
    float lowest;  // the most negative offset allowed (0 when it fits)
  };
  AxisRange Range(bool xAxis);
  float Move(bool xAxis, float delta);
  float Shift(bool xAxis, float amount);
  float NormalizedPosition(bool xAxis);
  void SetNormalizedPosition(bool xAxis, float value);

  NodeHandle content_;
  bool dragging_ = false;
};

}  // namespace marbleth
