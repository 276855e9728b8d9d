#pragma once
#include <algorithm>
#include <ostream>

#include "platform/Math.h"
#include "platform/Node.h"

namespace marbleth::screen_layout {

// Canvas sizes the layouts must hold on: the reference stage, and a
// 390 x 844 CSS px phone, whose width-fitted canvas is 1080 x 2337.
struct Screen {
  const char* name;
  int width, height;
};
inline void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}
inline constexpr Screen kScreens[] = {{"reference 1080x1920", 1080, 1920},
                                      {"phone 390x844", 1080, 2337}};

// Whether two rectangles share any area (touching edges do not count).
inline bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
         std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

// The part of `r` inside `clip` (empty when none).
inline Rect Clip(const Rect& r, const Rect& clip) {
  const float left = std::max(r.x, clip.x);
  const float bottom = std::max(r.y, clip.y);
  const float right = std::min(r.x + r.width, clip.x + clip.width);
  const float top = std::min(r.y + r.height, clip.y + clip.height);
  if (right <= left || top <= bottom) return {};
  return {left, bottom, right - left, top - bottom};
}

// Where the node is drawn: its laid-out rectangle under its own scale,
// about its pivot.
inline Rect Drawn(Node& node) {
  const Rect r = node.WorldRect();
  const Vec2 pivot{r.x + r.width * node.pivot().x, r.y + r.height * node.pivot().y};
  const float sx = node.localScale().x;
  const float sy = node.localScale().y;
  return {pivot.x - (pivot.x - r.x) * sx, pivot.y - (pivot.y - r.y) * sy, r.width * sx,
          r.height * sy};
}

}  // namespace marbleth::screen_layout

namespace marbleth {
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
}
}  // namespace marbleth
