/*
 * Gives nodes their rectangles, local to the parent and in world space, both with a bottom-left
 * origin. Sizes are gathered upwards by PreferredSize for groups that fit their content; positions
 * are then handed down by LayOutChildren, which places a group's children through GroupRects and
 * the others through AnchoredRect. A node's own local_ and world_ must be set before its children
 * are laid out, as theirs are computed from them. Grids use a fixed cell size, while the other
 * groups use preferred, shared or stretched sizes.
 */
#include "platform/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Node.h"

namespace marbleth {

namespace {

// Horizontal and vertical parts of an alignment: 0 start (left/top), 0.5
// middle, 1 end (right/bottom).
float AlignX(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      return 0.f;
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
      return 0.5f;
    default:
      return 1.f;
  }
}

float AlignY(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
      return 0.f;
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
      return 0.5f;
    default:
      return 1.f;
  }
}

std::vector<Node*> LayoutChildren(Node* node) {
  std::vector<Node*> out;
  for (auto& c : node->Children()) {
    if (c->ActiveSelf() && !c->ignoreLayout()) out.push_back(c.get());
  }
  return out;
}

size_t GridColumns(const LayoutGroup* g) {
  return static_cast<size_t>(std::max(1, g->columnCount()));
}

// Width and height of the cells, with the gaps between them, that a grid of
// `count` children fills.
Vec2 GridBlockSize(const LayoutGroup* g, size_t count) {
  size_t cols = GridColumns(g);
  size_t usedCols = std::min(cols, count);
  // Rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0. The gap
  // terms below are guarded because subtracting 1 from an unsigned zero would wrap.
  size_t rows = (count + cols - 1) / cols;
  Vec2 cell = g->cellSize();
  Vec2 gap = g->gridSpacing();
  return {usedCols * cell.x + (usedCols > 0 ? (usedCols - 1) * gap.x : 0),
          rows * cell.y + (rows > 0 ? (rows - 1) * gap.y : 0)};
}

// The node's anchors span its parent along that axis.
bool StretchesAlong(const Node* n, bool xAxis) {
  return xAxis ? n->anchorMin().x != n->anchorMax().x : n->anchorMin().y != n->anchorMax().y;
}

// With equal anchors sizeDelta is the size itself; with spread anchors it is added to the span, so
// a parent 400 wide, anchors 0 to 1 and a delta of -20 give 380.
Vec2 OwnSize(Node* n, Vec2 parentSize) {
  float w = parentSize.x * (n->anchorMax().x - n->anchorMin().x) + n->sizeDelta().x;
  float h = parentSize.y * (n->anchorMax().y - n->anchorMin().y) + n->sizeDelta().y;
  return {w, h};
}

}  // namespace

// An axis that is not fitted returns sizeDelta, which for a stretched child is the difference from
// its span, not its final size. Recursion lets nested fitted groups grow from the innermost
// outwards; an empty fitted group is as large as its padding.
Vec2 LayoutEngine::PreferredSize(Node* node) {
  LayoutGroup* g = node->layoutGroup();
  Vec2 own = node->sizeDelta();
  if (!g || (!g->fitWidth() && !g->fitHeight())) return own;
  auto kids = LayoutChildren(node);
  const Padding& pad = g->padding();
  float w = 0, h = 0;
  size_t n = kids.size();
  if (g->kind() == LayoutKind::Grid) {
    Vec2 block = GridBlockSize(g, n);
    w = block.x;
    h = block.y;
  } else {
    bool horizontal = g->kind() == LayoutKind::Horizontal;
    for (Node* k : kids) {
      Vec2 s = PreferredSize(k);
      if (horizontal) {
        w += s.x;
        h = std::max(h, s.y);
      } else {
        h += s.y;
        w = std::max(w, s.x);
      }
    }
    float gaps = n > 0 ? (n - 1) * g->spacing() : 0;
    if (horizontal) {
      w += gaps;
    } else {
      h += gaps;
    }
  }
  w += pad.left + pad.right;
  h += pad.top + pad.bottom;
  return {g->fitWidth() ? w : own.x, g->fitHeight() ? h : own.y};
}

namespace {

Rect AnchoredRect(Node* child, Vec2 parentSize) {
  Vec2 aMin{parentSize.x * child->anchorMin().x, parentSize.y * child->anchorMin().y};
  Vec2 aMax{parentSize.x * child->anchorMax().x, parentSize.y * child->anchorMax().y};
  Vec2 size = OwnSize(child, parentSize);
  LayoutGroup* g = child->layoutGroup();
  if (g && (g->fitWidth() || g->fitHeight())) {
    Vec2 pref = LayoutEngine::PreferredSize(child);
    if (g->fitWidth()) size.x = pref.x;
    if (g->fitHeight()) size.y = pref.y;
  }
  // The pivot point is placed first and the rectangle hung on it, so a fitted size grows around
  // the pivot. Parent width 400, both anchors 0.5, pivot 0.5, position 10 and width 100 put the
  // pivot at 210 and the left edge at 160.
  Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * child->pivot().x + child->anchoredPosition().x,
                aMin.y + (aMax.y - aMin.y) * child->pivot().y + child->anchoredPosition().y};
  return {pivotPos.x - size.x * child->pivot().x, pivotPos.y - size.y * child->pivot().y, size.x,
          size.y};
}

// Rectangles of the group's children in the parent's space (bottom-left
// origin), parallel to `kids`.
std::vector<Rect> GroupRects(LayoutGroup* g, Vec2 size, const std::vector<Node*>& kids) {
  std::vector<Rect> out(kids.size());
  const Padding& pad = g->padding();
  float innerW = size.x - pad.left - pad.right;
  float innerH = size.y - pad.top - pad.bottom;
  size_t n = kids.size();
  if (n == 0) return out;
  float ax = AlignX(g->childAlignment());
  float ay = AlignY(g->childAlignment());

  if (g->kind() == LayoutKind::Grid) {
    size_t cols = GridColumns(g);
    Vec2 cell = g->cellSize();
    Vec2 gap = g->gridSpacing();
    Vec2 block = GridBlockSize(g, n);
    // Alignment takes its part of the free space. When the block is larger than the inside this is
    // negative, so a centred block sticks out equally on both sides.
    float left = pad.left + (innerW - block.x) * ax;
    float top = pad.top + (innerH - block.y) * ay;  // from the parent's top edge
    for (size_t i = 0; i < n; ++i) {
      size_t col = i % cols, row = i / cols;
      float x = left + col * (cell.x + gap.x);
      float yTop = top + row * (cell.y + gap.y);
      // Turns a distance from the top into a bottom-left y: height 300, yTop 20 and cell height 80
      // give 200.
      out[i] = {x, size.y - yTop - cell.y, cell.x, cell.y};
    }
    return out;
  }

  bool horizontal = g->kind() == LayoutKind::Horizontal;
  float gaps = (n - 1) * g->spacing();
  float innerMain = horizontal ? innerW : innerH;
  float innerCross = horizontal ? innerH : innerW;
  bool controlMain = horizontal ? g->controlChildWidth() && g->expandChildWidth()
                                : g->controlChildHeight() && g->expandChildHeight();
  bool controlCross = horizontal ? g->controlChildHeight() && g->expandChildHeight()
                                 : g->controlChildWidth() && g->expandChildWidth();
  // Stretched children share what the fixed ones leave along the axis.
  std::vector<Vec2> sizes(n);
  size_t stretched = 0;
  float fixedMain = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 pref = LayoutEngine::PreferredSize(kids[i]);
    sizes[i] = pref;
    if (!controlMain && StretchesAlong(kids[i], horizontal)) {
      ++stretched;
    } else if (!controlMain) {
      fixedMain += horizontal ? pref.x : pref.y;
    }
  }
  // With 500 inside, two gaps of 10, one fixed child of 120 and two stretched ones, the share is
  // (500 - 20 - 120) / 2 = 180. The floor of 0 keeps an overfull group from giving negative
  // shares; a child's sizeDelta is added afterwards.
  float share = stretched > 0 ? std::max(0.f, (innerMain - gaps - fixedMain) / stretched) : 0;
  for (size_t i = 0; i < n; ++i) {
    Node* k = kids[i];
    float main = horizontal ? sizes[i].x : sizes[i].y;
    float cross = horizontal ? sizes[i].y : sizes[i].x;
    float mainDelta = horizontal ? k->sizeDelta().x : k->sizeDelta().y;
    float crossDelta = horizontal ? k->sizeDelta().y : k->sizeDelta().x;
    if (controlMain) {
      main = (innerMain - gaps) / n;
    } else if (StretchesAlong(k, horizontal)) {
      main = share + mainDelta;
    }
    if (controlCross) {
      cross = innerCross;
    } else if (StretchesAlong(k, !horizontal)) {
      cross = innerCross + crossDelta;
    }
    sizes[i] = horizontal ? Vec2{main, cross} : Vec2{cross, main};
  }
  float total = gaps;
  for (auto& s : sizes) total += horizontal ? s.x : s.y;
  std::vector<size_t> order(n);
  // Reversal changes the order of placing; results are still stored by child index, so out stays
  // parallel to kids.
  for (size_t i = 0; i < n; ++i) order[i] = g->reverseArrangement() ? n - 1 - i : i;
  if (horizontal) {
    float x = pad.left + (innerW - total) * ax;
    for (size_t k : order) {
      float h = sizes[k].y;
      float yTop = pad.top + (innerH - h) * ay;
      out[k] = {x, size.y - yTop - h, sizes[k].x, h};
      x += sizes[k].x + g->spacing();
    }
  } else {
    float yTop = pad.top + (innerH - total) * ay;
    for (size_t k : order) {
      float w = sizes[k].x;
      float x = pad.left + (innerW - w) * ax;
      out[k] = {x, size.y - yTop - sizes[k].y, w, sizes[k].y};
      yTop += sizes[k].y + g->spacing();
    }
  }
  return out;
}

}  // namespace

void LayoutEngine::Layout(Node* root, Vec2 canvasSize) {
  root->local_ = {0, 0, canvasSize.x, canvasSize.y};
  root->world_ = root->local_;
  ++laidOut_;
  LayOutChildren(root);
}

void LayoutEngine::LayoutSubtree(Node* node) {
  Node* parent = node->parent_;
  if (!parent) return;
  if (parent->layoutGroup()) {
    // Siblings in a group share its space, so a change in one child can move the others; the whole
    // group is placed again.
    LayOutChildren(parent);
    return;
  }
  // The parent's rectangles are read as they stand and must already be current.
  Vec2 size{parent->local_.width, parent->local_.height};
  node->local_ = AnchoredRect(node, size);
  node->world_ = {parent->world_.x + node->local_.x, parent->world_.y + node->local_.y,
                  node->local_.width, node->local_.height};
  ++laidOut_;
  LayOutChildren(node);
}

void LayoutEngine::LayOutChildren(Node* node) {
  Vec2 size{node->local_.width, node->local_.height};
  LayoutGroup* g = node->layoutGroup();
  std::vector<Node*> driven;
  std::vector<Rect> rects;
  if (g) {
    driven = LayoutChildren(node);
    rects = GroupRects(g, size, driven);
  }
  size_t next = 0;
  for (auto& owned : node->children_) {
    Node* c = owned.get();
    // driven holds some of children_ in the same order, so one running index is enough; inactive
    // children and those with ignoreLayout do not match and are placed by their anchors.
    if (next < driven.size() && driven[next] == c) {
      c->local_ = rects[next++];
    } else {
      c->local_ = AnchoredRect(c, size);
    }
    c->world_ = {node->world_.x + c->local_.x, node->world_.y + c->local_.y, c->local_.width,
                 c->local_.height};
    ++laidOut_;
    LayOutChildren(c);
  }
}

}  // namespace marbleth
