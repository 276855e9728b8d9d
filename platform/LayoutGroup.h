#pragma once
#include "platform/Math.h"
#include "platform/NodeComponent.h"
#include "platform/Text.h"

namespace marbleth {

enum class LayoutKind { Horizontal, Vertical, Grid };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Padding&) const = default;
};

// Places the active children of its node in sibling order. Horizontal and
// vertical groups honour spacing, padding and child alignment; a grid with a
// fixed column count fills rows left to right with cells of cellSize.
// With fitWidth/fitHeight the node's own size follows its content (the
// preferred size), as a content-size fitter would.
class LayoutGroup : public NodeComponent {
 public:
  LayoutGroup(Node* owner, LayoutKind kind) : NodeComponent(owner), kind_(kind) {}
  LayoutKind kind() const { return kind_; }

#undef MB_LAYOUT_PROPERTY
#define MB_LAYOUT_PROPERTY(Type, name, Name, init) MB_PROPERTY(Type, name, Name, kDirtyRect, init)
  MB_LAYOUT_PROPERTY(float, spacing, Spacing, 0.f)
  MB_LAYOUT_PROPERTY(Vec2, gridSpacing, GridSpacing, {})
  MB_LAYOUT_PROPERTY(Padding, padding, Padding, {})
  MB_LAYOUT_PROPERTY(TextAlignment, childAlignment, ChildAlignment, TextAlignment::TopLeft)
  MB_LAYOUT_PROPERTY(bool, controlChildWidth, ControlChildWidth, false)
  MB_LAYOUT_PROPERTY(bool, controlChildHeight, ControlChildHeight, false)
  MB_LAYOUT_PROPERTY(bool, expandChildWidth, ExpandChildWidth, false)
  MB_LAYOUT_PROPERTY(bool, expandChildHeight, ExpandChildHeight, false)
  MB_LAYOUT_PROPERTY(bool, reverseArrangement, ReverseArrangement, false)
  MB_LAYOUT_PROPERTY(Vec2, cellSize, CellSize, Vec2(100, 100))
  MB_LAYOUT_PROPERTY(int, columnCount, ColumnCount, 1)
  MB_LAYOUT_PROPERTY(bool, fitWidth, FitWidth, false)
  MB_LAYOUT_PROPERTY(bool, fitHeight, FitHeight, false)
#undef MB_LAYOUT_PROPERTY

 private:
  LayoutKind kind_;
};

}  // namespace marbleth
