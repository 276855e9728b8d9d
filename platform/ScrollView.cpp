/*
 * Scrolls a content node inside a viewport by changing its anchored position. Drags, wheel, keys,
 * flings and jumps work per axis on the offset that Range measures and move the content through
 * Shift; Notify then brings the list's cells up to date and calls the listeners. While a drag
 * lasts, the drag handlers place the content and Update only measures its speed; after the
 * release, Update uses that speed for the fling and the spring back. In list mode the content's
 * length follows from the item count, and UpdateCells keeps cells for the lines in view, passing
 * the others through a pool.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Node.h"

namespace marbleth {

namespace {

constexpr float kStopSpeed = 1.f;  // canvas units per second
constexpr float kSettled = 0.01f;  // canvas units from the end: back

// Resistance of an elastic pull: the content moves less and less the further
// it is pulled, never more than a viewport.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a viewport of 1000, a pull of 100 moves the content about 52 and a pull of 1000 about 355.
  // The curve works on the size of the pull, so its sign is put back last.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`, as far as `dt` goes; it never
// overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // An elasticity of 0 would otherwise divide by zero below.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  // A cheap approximation of exp(-x) that stays between 0 and 1 even for a long frame.
  float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Past the target from below, or at or past it from above: land on it and drop the speed.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// Returns a reference, so the same per-axis code can read and write either component.
float& Along(Vec2& v, bool xAxis) {
  return xAxis ? v.x : v.y;
}
float Along(const Vec2& v, bool xAxis) {
  return xAxis ? v.x : v.y;
}

}  // namespace

void ScrollView::SetContent(Node* content) {
  content_ = content ? content->Handle() : NodeHandle();
  // The remembered offset belongs to the old content; measuring a drag against it would give a
  // false speed.
  haveLastOffset_ = false;
  velocity_ = {};
}

// ---------------------------------------------------------------- geometry

ScrollView::AxisRange ScrollView::Range(bool xAxis) {
  Rect view = node()->WorldRect();
  Rect box = content()->WorldRect();
  float viewSize = xAxis ? view.width : view.height;
  float boxSize = xAxis ? box.width : box.height;
  float offset = xAxis ? box.x - view.x : box.y - view.y;
  // With a viewport 400 high and content 1000 high, lowest is -600: offset 0 shows the content's
  // bottom edge and -600 its top. Content that fits gives 0. Callers check content() first.
  return {offset, std::min(0.f, viewSize - boxSize), viewSize};
}

bool ScrollView::Scrolls(bool xAxis) {
  return content() && Enabled(xAxis) && Range(xAxis).lowest < 0;
}

// Neither limits the movement nor tells anyone: callers clamp beforehand and call Notify
// afterwards.
float ScrollView::Shift(bool xAxis, float amount) {
  if (amount == 0) return 0;
  Node* box = content();
  Vec2 p = box->anchoredPosition();
  box->SetAnchoredPosition(xAxis ? Vec2{p.x + amount, p.y} : Vec2{p.x, p.y + amount});
  return amount;
}

void ScrollView::SetOffset(bool xAxis, float offset) {
  float applied = Shift(xAxis, offset - Range(xAxis).offset);
  if (applied != 0) Notify(xAxis ? Vec2{applied, 0} : Vec2{0, applied});
}

void ScrollView::Notify(Vec2 applied) {
  // Cells come first, so that listeners find the list already matching the new position.
  UpdateCells();
  // Iterates over a copy, since a listener may change onValueChanged.
  auto listeners = onValueChanged;
  for (auto& l : listeners) l(applied);
}

float ScrollView::Move(bool xAxis, float delta) {
  if (delta == 0 || !Scrolls(xAxis)) return 0;
  AxisRange range = Range(xAxis);
  // Inside the ends, or (past one, pulled elastically) never further out.
  float low = std::min(range.lowest, range.offset);
  float high = std::max(0.f, range.offset);
  // Pulled to 30 with lowest -600, high is 30: a delta of 10 moves nothing, while -50 leads to
  // -20.
  return Shift(xAxis, std::clamp(range.offset + delta, low, high) - range.offset);
}

Vec2 ScrollView::ScrollBy(Vec2 delta) {
  if (!content()) return {};
  Vec2 applied{Move(true, delta.x), Move(false, delta.y)};
  if (applied.x != 0 || applied.y != 0) Notify(applied);
  return applied;
}

float ScrollView::NormalizedPosition(bool xAxis) {
  if (!content()) return 0;
  AxisRange range = Range(xAxis);
  if (range.lowest == 0) return 0;
  // Both values are negative inside the ends: -150 of -600 gives 0.25. The check above keeps
  // content that fits from dividing by zero.
  return range.offset / range.lowest;
}

void ScrollView::SetNormalizedPosition(bool xAxis, float value) {
  if (!content()) return;
  AxisRange range = Range(xAxis);
  Along(velocity_, xAxis) = 0;
  if (range.lowest == 0) return;
  SetOffset(xAxis, range.lowest * std::clamp(value, 0.f, 1.f));
}

float ScrollView::horizontalNormalizedPosition() {
  return NormalizedPosition(true);
}
float ScrollView::verticalNormalizedPosition() {
  return NormalizedPosition(false);
}
void ScrollView::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition(true, value);
}
void ScrollView::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition(false, value);
}

// ---------------------------------------------------------------- drags

void ScrollView::OnInitializePotentialDrag(PointerEvent&) {
  velocity_ = {};
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
  if (!content()) return;
  dragging_ = true;
  pressPosition_ = e.pressPosition;
  // Drag events are measured from this offset and the press point, not from the event before, so
  // the content stays tied to the pointer.
  dragStartOffset_ = {Range(true).offset, Range(false).offset};
  OnDrag(e);
}

float ScrollView::DragOffset(bool xAxis, float pointerDelta, const AxisRange& range) const {
  float target = Along(dragStartOffset_, xAxis) + pointerDelta;
  if (movement == ScrollMovement::Clamped) return std::clamp(target, range.lowest, 0.f);
  // In a viewport of 400, a start at -20 and a pointer movement of 120 give a target of 100, which
  // resistance cuts to about 48.
  if (target > 0) return RubberDelta(target, range.viewSize);
  if (target < range.lowest)
    return range.lowest + RubberDelta(target - range.lowest, range.viewSize);
  return target;
}

void ScrollView::OnDrag(PointerEvent& e) {
  if (!dragging_ || !content()) return;
  Vec2 pointer = e.position - pressPosition_;
  Vec2 applied;
  for (bool xAxis : {true, false}) {
    if (!Scrolls(xAxis)) continue;
    AxisRange range = Range(xAxis);
    Along(applied, xAxis) =
        Shift(xAxis, DragOffset(xAxis, Along(pointer, xAxis), range) - range.offset);
  }
  if (applied.x != 0 || applied.y != 0) Notify(applied);
}

void ScrollView::OnEndDrag(PointerEvent&) {
  // velocity_ keeps the speed measured during the drag; the next Update turns it into the fling.
  dragging_ = false;
}

// ---------------------------------------------------------------- motion

void ScrollView::Update(float dt) {
  // StepMotion divides by dt, so a frame without time must not reach it.
  if (!content() || dt <= 0) return;
  for (bool xAxis : {true, false}) StepMotion(xAxis, dt);
}

void ScrollView::StepMotion(bool xAxis, float dt) {
  float& speed = Along(velocity_, xAxis);
  if (!Scrolls(xAxis)) {
    speed = 0;
    return;
  }
  AxisRange range = Range(xAxis);
  float offset = range.offset;
  if (dragging_) {
    // The drag's own speed, smoothed, for the fling at the release.
    if (inertia && haveLastOffset_) {
      float measured = (offset - Along(lastOffset_, xAxis)) / dt;
      // Moves a share of the way to the measured speed: at 60 frames a second a sixth, so 0
      // towards 600 gives 100 at first. The cap at 1 keeps long frames from overshooting it.
      speed += (measured - speed) * std::min(1.f, dt * 10);
    }
    Along(lastOffset_, xAxis) = offset;
    haveLastOffset_ = true;
    return;
  }
  float bound = std::clamp(offset, range.lowest, 0.f);
  float next = offset;
  if (offset != bound && movement == ScrollMovement::Elastic) {
    // The spring takes over the fling's speed, so the content can travel further out before it
    // turns back.
    next = SmoothDamp(offset, bound, speed, elasticity, dt);
    if (std::fabs(next - bound) < kSettled) {
      next = bound;
      speed = 0;
    }
  } else if (inertia && speed != 0) {
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a speed
    // of 1000 is 135 after one second.
    speed *= std::pow(decelerationRate, dt);
    if (std::fabs(speed) < kStopSpeed) speed = 0;
    next = offset + speed * dt;
    // Flung past an end: elastic content bounces back from there, clamped
    // content stops at it.
    if (movement == ScrollMovement::Clamped && next != std::clamp(next, range.lowest, 0.f)) {
      next = std::clamp(next, range.lowest, 0.f);
      speed = 0;
    }
  } else {
    speed = 0;
    // Elastic content is within its ends here, as the first branch takes the rest; clamped content
    // found outside returns at once, without a spring.
    if (movement == ScrollMovement::Clamped) next = bound;
  }
  // Also kept up while nothing is dragged, so a new drag measures its speed from the latest
  // position.
  Along(lastOffset_, xAxis) = next;
  haveLastOffset_ = true;
  if (next != offset) {
    float applied = Shift(xAxis, next - offset);
    Notify(xAxis ? Vec2{applied, 0} : Vec2{0, applied});
  }
}

// ---------------------------------------------------------------- wheel and keys

bool ScrollView::OnScroll(float deltaY) {
  // A vertical view moves up to show what lies below; a horizontal-only one
  // moves left to show what lies to the right.
  bool xAxis = !vertical || !Scrolls(false);
  if (!Scrolls(xAxis)) return false;
  Along(velocity_, xAxis) = 0;
  float moved = xAxis ? ScrollBy({-deltaY, 0}).x : ScrollBy({0, deltaY}).y;
  // False at an end too, where clamping leaves no movement.
  return moved != 0;
}

bool ScrollView::OnScrollKey(const std::string& key) {
  bool xAxis = !vertical || !Scrolls(false);
  if (!Scrolls(xAxis)) return false;
  velocity_ = {};
  float page = Range(xAxis).viewSize;
  // The start is the top (normalised 1) of a vertical view, the left
  // (normalised 0) of a horizontal one.
  float start = xAxis ? 0.f : 1.f;
  if (key == "PageDown") {
    xAxis ? ScrollBy({-page, 0}) : ScrollBy({0, page});
  } else if (key == "PageUp") {
    xAxis ? ScrollBy({page, 0}) : ScrollBy({0, -page});
  } else if (key == "Home") {
    SetNormalizedPosition(xAxis, start);
  } else if (key == "End") {
    SetNormalizedPosition(xAxis, 1 - start);
  } else {
    return false;
  }
  // Unlike the wheel, a known key counts as handled even if the content was already at that end.
  return true;
}

// ---------------------------------------------------------------- recycling list

void ScrollView::SetList(ListSource source, ListLayout layout) {
  Node* box = content();
  if (!box) return;
  // Both active and pooled cells go before list_ is reset, because the reset drops the pointers to
  // them.
  for (auto& [index, cell] : list_.live) Engine::Get().Destroy(cell);
  for (Node* cell : list_.pool) Engine::Get().Destroy(cell);
  list_ = List{};
  list_.active = true;
  list_.source = std::move(source);
  list_.layout = layout;
  // Line counts and cell positions divide by this, so it must be at least 1.
  list_.layout.cellsPerLine = std::max(1, layout.cellsPerLine);
  // Vertical wins when both axes or neither are on. The two lines below then leave just the list's
  // axis enabled.
  list_.verticalAxis = vertical || !horizontal;
  horizontal = !list_.verticalAxis;
  vertical = list_.verticalAxis;
  velocity_ = {};
  // Pinned at the start edge: the top for a vertical list, the left for a
  // horizontal one; stretched across.
  if (list_.verticalAxis) {
    box->SetAnchors({0, 1}, {1, 1});
    box->SetPivot({0, 1});
  } else {
    box->SetAnchors({0, 0}, {0, 1});
    box->SetPivot({0, 1});
  }
  box->SetAnchoredPosition({0, 0});
  ReloadData();
}

int ScrollView::LineCount() const {
  int perLine = list_.layout.cellsPerLine;
  // Rounds up: 7 items at 3 per line need 3 lines.
  return (list_.count + perLine - 1) / perLine;
}

float ScrollView::ContentLength() const {
  int lines = LineCount();
  const ListLayout& l = list_.layout;
  // Spacing lies only between lines: 3 lines of 100 with spacing 10 take 320. An empty list has
  // just its padding.
  float body = lines > 0 ? lines * l.cellExtent + (lines - 1) * l.spacing : 0;
  return l.paddingStart + body + l.paddingEnd;
}

void ScrollView::SizeContent() {
  Node* box = content();
  float length = ContentLength();
  box->SetSizeDelta(list_.verticalAxis ? Vec2{0, length} : Vec2{length, 0});
}

// How far the list has scrolled from its start (negative when pulled past
// it).
float ScrollView::ScrolledDistance() {
  Vec2 p = content()->anchoredPosition();
  // Scrolling on moves vertical content up (y grows) but horizontal content left (x falls), hence
  // the sign.
  return list_.verticalAxis ? p.y : -p.x;
}

void ScrollView::ReloadData() {
  if (!list_.active || !content()) return;
  list_.count = std::max(0, list_.source.itemCount ? list_.source.itemCount() : 0);
  SizeContent();
  // Fewer items may leave the view past the end: back inside at once.
  bool xAxis = !list_.verticalAxis;
  AxisRange range = Range(xAxis);
  // A list that fits goes to its start by anchored position; offset 0 would line up the bottom
  // edges of a vertical list instead.
  if (range.lowest == 0) {
    Vec2 p = content()->anchoredPosition();
    content()->SetAnchoredPosition(xAxis ? Vec2{0, p.y} : Vec2{p.x, 0});
  } else if (!dragging_ && range.offset > 0) {
    SetOffset(xAxis, 0);
  }
  // Every live cell shows its item anew (or leaves).
  for (auto& entry : list_.live) {
    entry.second->SetActive(false);
    list_.pool.push_back(entry.second);
  }
  // UpdateCells skips items that have a cell, so live must be empty for the visible items to be
  // configured again.
  list_.live.clear();
  UpdateCells();
}

void ScrollView::RefreshCells() {
  if (!list_.active || !list_.source.configureCell) return;
  // A copy, because configureCell may scroll or reload and so change list_.live during the loop.
  auto live = list_.live;
  for (auto& [index, cell] : live) list_.source.configureCell(cell, index);
}

Node* ScrollView::CellFor(int index) const {
  for (auto& [item, cell] : list_.live) {
    if (item == index) return cell;
  }
  return nullptr;
}

std::vector<int> ScrollView::VisibleItems() const {
  std::vector<int> items;
  items.reserve(list_.live.size());
  for (auto& entry : list_.live) items.push_back(entry.first);
  // Live cells are in order of arrival: after scrolling back, lower items stand behind higher
  // ones.
  std::sort(items.begin(), items.end());
  return items;
}

void ScrollView::JumpToItem(int index) {
  if (!list_.active || !content()) return;
  bool xAxis = !list_.verticalAxis;
  AxisRange range = Range(xAxis);
  if (range.lowest == 0) return;
  int line = std::clamp(index, 0, std::max(0, list_.count - 1)) / list_.layout.cellsPerLine;
  float distance = list_.layout.paddingStart + line * LinePitch();
  // Scrolled by `distance` from the start: the start is offset `lowest` for
  // a vertical list and 0 for a horizontal one.
  float offset = xAxis ? -distance : range.lowest + distance;
  velocity_ = {};
  SetOffset(xAxis, std::clamp(offset, range.lowest, 0.f));
}

Node* ScrollView::TakeCell() {
  if (!list_.pool.empty()) {
    Node* cell = list_.pool.back();
    list_.pool.pop_back();
    cell->SetActive(true);
    return cell;
  }
  if (!list_.source.makeCell) return nullptr;
  Node* box = content();
  // The copy keeps the running function alive even if list_.source is replaced meanwhile.
  auto make = list_.source.makeCell;
  return Engine::Get().Instantiate([&make](Node* parent) { return make(parent); }, box);
}

void ScrollView::PlaceCell(Node* cell, int index) const {
  const ListLayout& l = list_.layout;
  int perLine = l.cellsPerLine;
  int line = index / perLine;
  int slot = index % perLine;
  float along = l.paddingStart + line * LinePitch();
  float share = 1.f / static_cast<float>(perLine);
  // Each cell takes its share of the line's width (height), less its part
  // of the gaps.
  float gapShare = l.crossSpacing * static_cast<float>(perLine - 1) * share;
  // Three cells across 320 with gaps of 10: each share is 106.67 less 6.67, so 100 wide, and the
  // shifts of 0, 3.33 and 6.67 put them at 0, 110 and 220.
  float gapBefore = l.crossSpacing * static_cast<float>(slot) * share;
  cell->SetPivot({0, 1});
  if (list_.verticalAxis) {
    cell->SetAnchors({slot * share, 1}, {(slot + 1) * share, 1});
    cell->SetSizeDelta({-gapShare, l.cellExtent});
    cell->SetAnchoredPosition({gapBefore, -along});
  } else {
    // Anchors count from the bottom, so slot 0 gets the topmost share.
    cell->SetAnchors({0, 1 - (slot + 1) * share}, {0, 1 - slot * share});
    cell->SetSizeDelta({l.cellExtent, -gapShare});
    cell->SetAnchoredPosition({along, -gapBefore});
  }
}

void ScrollView::UpdateCells() {
  // makeCell and configureCell may scroll the view, which leads back here through Notify; the flag
  // keeps that call from changing live and pool midway.
  if (!list_.active || updatingCells_ || !content()) return;
  updatingCells_ = true;
  bool xAxis = !list_.verticalAxis;
  float viewSize = Range(xAxis).viewSize;
  float distance = ScrolledDistance();
  int lines = LineCount();
  int first = 0, last = -1;
  if (lines > 0) {
    float pitch = std::max(1e-3f, LinePitch());
    first = static_cast<int>(std::floor((distance - list_.layout.paddingStart) / pitch));
    last = static_cast<int>(std::floor((distance + viewSize - list_.layout.paddingStart) / pitch));
    first = std::clamp(first, 0, lines - 1);
    // A last of -1 means the view ends before the first line, which leaves the item range empty.
    last = std::clamp(last, -1, lines - 1);
  }
  int perLine = list_.layout.cellsPerLine;
  int firstItem = first * perLine;
  // The last line may be only partly filled.
  int endItem = std::min(list_.count, (last + 1) * perLine);
  // Cells that left the view go back to the pool.
  auto gone = std::stable_partition(list_.live.begin(), list_.live.end(), [&](const auto& e) {
    return e.first >= firstItem && e.first < endItem;
  });
  // Done before new items are served, so that they can reuse these cells.
  for (auto it = gone; it != list_.live.end(); ++it) {
    it->second->SetActive(false);
    list_.pool.push_back(it->second);
  }
  list_.live.erase(gone, list_.live.end());
  // Items that came in get a cell.
  for (int index = firstItem; index < endItem; ++index) {
    // An item still in view keeps its cell and is not configured again.
    if (CellFor(index)) continue;
    Node* cell = TakeCell();
    if (!cell) break;
    PlaceCell(cell, index);
    // Entered before configureCell runs, so CellFor already finds the cell during that call.
    list_.live.emplace_back(index, cell);
    if (list_.source.configureCell) list_.source.configureCell(cell, index);
  }
  updatingCells_ = false;
}

}  // namespace marbleth
