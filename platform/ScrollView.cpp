#include "platform/ScrollView.h"

#include <algorithm>

#include "platform/Node.h"

namespace marbleth {

void ScrollView::OnBeginDrag(PointerEvent& e) {
  dragging_ = true;
  // The begin delta is the whole movement since the press, so the content
  // stays under the finger from the press point on.
  ScrollBy(e.delta);
}

void ScrollView::SetContent(Node* content) {
  content_ = content ? content->Handle() : NodeHandle();
}

void ScrollView::OnDrag(PointerEvent& e) {
  if (!dragging_) return;
  ScrollBy(e.delta);
}

void ScrollView::OnEndDrag(PointerEvent& e) {
  dragging_ = false;
}

Vec2 ScrollView::ScrollBy(Vec2 delta) {
  Vec2 applied{horizontal ? Move(true, delta.x) : 0.f, vertical ? Move(false, delta.y) : 0.f};
  if (applied.x != 0 || applied.y != 0) {
    auto listeners = onValueChanged;
    for (auto& l : listeners) l(applied);
  }
  return applied;
}

ScrollView::AxisRange ScrollView::Range(bool xAxis) {
  Rect view = node()->WorldRect();
  Rect box = content()->WorldRect();
  float viewSize = xAxis ? view.width : view.height;
  float boxSize = xAxis ? box.width : box.height;
  float offset = xAxis ? box.x - view.x : box.y - view.y;
  return {offset, std::min(0.f, viewSize - boxSize)};
}

float ScrollView::Move(bool xAxis, float delta) {
  if (!content() || delta == 0) return 0;
  AxisRange range = Range(xAxis);
  if (range.lowest == 0) return 0;
  float target = std::clamp(range.offset + delta, range.lowest, 0.f);
  return Shift(xAxis, target - range.offset);
}

float ScrollView::Shift(bool xAxis, float amount) {
  if (amount == 0) return 0;
  Node* box = content();
  Vec2 p = box->anchoredPosition();
  box->SetAnchoredPosition(xAxis ? Vec2{p.x + amount, p.y} : Vec2{p.x, p.y + amount});
  return amount;
}

float ScrollView::NormalizedPosition(bool xAxis) {
  if (!content()) return 0;
  AxisRange range = Range(xAxis);
  if (range.lowest == 0) return 0;
  return std::clamp(range.offset / range.lowest, 0.f, 1.f);
}

void ScrollView::SetNormalizedPosition(bool xAxis, float value) {
  if (!content()) return;
  AxisRange range = Range(xAxis);
  if (range.lowest == 0) return;
  Shift(xAxis, range.lowest * std::clamp(value, 0.f, 1.f) - range.offset);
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

}  // namespace marbleth
