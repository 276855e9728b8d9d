/*
 * Small float value types for positions, scales, colours and rectangles. Their equality compares
 * field by field with exact float values, without a tolerance, so even a tiny difference counts as
 * a change.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace marbleth {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr bool operator==(const Vec3&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB with full alpha.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.f) {
    // Each channel is moved to the low byte, masked and divided by 255: 0xFF8000 gives r = 1, g =
    // 128/255 (about 0.502) and b = 0.
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
  }
};

// An axis-aligned rectangle; x/y is the bottom-left corner (y grows upwards).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  bool Contains(Vec2 p) const {
    // Points on any of the four edges count as inside, so two touching rectangles both contain a
    // point on their shared edge.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

}  // namespace marbleth
