#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace marbleth {

enum class ScrollMovement {
  Elastic,  // may be pulled past either end while dragged; springs back
  Clamped,  // never leaves a gap at either end
};

// A scroll view: its node is the viewport, `content` a child of it (unscaled)
// whose anchored position moves. Along an axis where the content fits inside
// the viewport it does not move; `horizontal` and `vertical` switch
// scrolling per axis. Positions, deltas and velocities are canvas units
// (per second for velocities), y up.
//
// Dragging: the content follows the pointer from the press point on (the
// movement before the drag threshold included). With Elastic movement it
// can be pulled past an end, against a growing resistance, and springs back
// (in about `elasticity` seconds) once released; with Clamped it stops at
// the ends. With inertia the content goes on moving after a release at the
// speed of the drag, slowing down to `decelerationRate` of its speed per
// second. A press stops the motion.
//
// Wheel and keys: the wheel moves the content by its delta; PageUp and
// PageDown by one viewport, Home and End to either end (this view must have
// the focus: the last scroll view pressed or wheeled over).
//
// Recycling list (SetList): the content becomes a list of `itemCount` cells
// along the scroll axis (vertical unless only `horizontal` is on), several
// per line if asked. Only the cells of visible lines exist and are active;
// cells that scroll out go to a pool (inactive) and come back configured for
// the items scrolling in. `configureCell` is called whenever a cell starts
// to show an item, and again for every live cell on RefreshCells() or
// ReloadData().
class ScrollView : public Behaviour, public IDragHandler, public IScrollHandler {
 public:
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movement = ScrollMovement::Elastic;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;

  // The moving child; held weakly (a destroyed content stops scrolling).
  Node* content() const { return content_.Get(); }
  void SetContent(Node* content);
  // Called with the applied movement whenever the content moves.
  std::vector<std::function<void(Vec2)>> onValueChanged;

  void OnInitializePotentialDrag(PointerEvent& e) override;
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;
  bool OnScroll(float deltaY) override;
  bool OnScrollKey(const std::string& key) override;
  void Update(float dt) override;

  bool dragging() const { return dragging_; }

  // Moves the content by `delta` along the enabled axes, clamped to the
  // ends; returns the movement applied.
  Vec2 ScrollBy(Vec2 delta);

  // The content's speed: set it to fling the content (with inertia on).
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }

  // Scroll positions: 0 shows the content's left (bottom) edge, 1 its right
  // (top) edge; below 0 or above 1 while pulled past an end. 0 when the
  // content fits along that axis. Setting one jumps there (clamped to 0..1)
  // and stops the motion.
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

  // --- recycling list ---
  struct ListSource {
    std::function<int()> itemCount;
    // Makes one cell under the content (run as one build, as Instantiate
    // does); usually instantiates a template.
    std::function<Node*(Node* content)> makeCell;
    std::function<void(Node* cell, int index)> configureCell;
  };
  struct ListLayout {
    float cellExtent = 100;  // along the scroll axis
    float spacing = 0;       // between lines
    int cellsPerLine = 1;
    float crossSpacing = 0;  // between the cells of a line
    float paddingStart = 0;  // before the first line (top or left)
    float paddingEnd = 0;    // after the last line
  };
  // Turns the content into a recycling list, pinned at its start (top or
  // left) and sized for the items; the view shows the first items.
  void SetList(ListSource source, ListLayout layout);
  bool isList() const { return list_.active; }
  int itemCount() const { return list_.count; }
  // Reads the item count again and configures the live cells again; keeps
  // the scroll position where it can.
  void ReloadData();
  // Configures the live cells again (their items changed, not their number).
  void RefreshCells();
  // The live cell showing the item, or null when it is not visible.
  Node* CellFor(int index) const;
  // Items with a live cell, lowest first.
  std::vector<int> VisibleItems() const;
  size_t pooledCellCount() const { return list_.pool.size(); }
  // Jumps so that the item's line starts the view (clamped to the ends).
  void JumpToItem(int index);

 private:
  struct AxisRange {
    float offset;  // content's lower edge minus the viewport's lower edge
    float lowest;  // the most negative offset allowed (0 when it fits)
    float viewSize;
  };
  struct List {
    bool active = false;
    ListSource source;
    ListLayout layout;
    bool verticalAxis = true;
    int count = 0;
    std::vector<std::pair<int, Node*>> live;  // item, cell
    std::vector<Node*> pool;
  };

  AxisRange Range(bool xAxis);
  bool Scrolls(bool xAxis);
  bool Enabled(bool xAxis) const { return xAxis ? horizontal : vertical; }
  float Move(bool xAxis, float delta);
  float Shift(bool xAxis, float amount);
  void SetOffset(bool xAxis, float offset);
  float NormalizedPosition(bool xAxis);
  void SetNormalizedPosition(bool xAxis, float value);
  float DragOffset(bool xAxis, float pointerDelta, const AxisRange& range) const;
  void StepMotion(bool xAxis, float dt);
  void Notify(Vec2 applied);

  // The list's parts.
  int LineCount() const;
  float LinePitch() const { return list_.layout.cellExtent + list_.layout.spacing; }
  float ContentLength() const;
  float ScrolledDistance();
  void SizeContent();
  void UpdateCells();
  void PlaceCell(Node* cell, int index) const;
  Node* TakeCell();

  NodeHandle content_;
  bool dragging_ = false;
  Vec2 dragStartOffset_;
  Vec2 pressPosition_;
  Vec2 velocity_;
  Vec2 lastOffset_;
  bool haveLastOffset_ = false;
  bool updatingCells_ = false;
  List list_;
};

}  // namespace marbleth
