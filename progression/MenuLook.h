#pragma once
#include <string>

#include "platform/Math.h"

namespace marbleth {

class Node;

// The shared look of the menu frame: palette, sizes and small builders for
// labels, icon texts, buttons and prize bubbles.
struct MenuLook {
  static constexpr Color kBackground = Color::Hex(0x2B2D5C);
  static constexpr Color kSurface = Color::Hex(0x3C3F7A);
  static constexpr Color kSurfaceRaised = Color::Hex(0x4A4E96);
  static constexpr Color kText = Color::Hex(0xFFFFFF);
  static constexpr Color kTextSecondary = Color::Hex(0xC9CBEA);
  static constexpr Color kAccent = Color::Hex(0xFFC93C);
  static constexpr Color kAccentText = Color::Hex(0x1A1B3A);
  static constexpr Color kDim = Color{0, 0, 0, 0.6f};

  static constexpr float kTouchTarget = 132;  // smallest tappable square
  static constexpr float kGap = 24;           // between neighbouring targets
  static constexpr float kHeaderHeight = 180;
  static constexpr float kPopUpMaxWidth = 960;
  static constexpr float kTitleSize = 80;
  static constexpr float kBodySize = 52;
  static constexpr float kSmallSize = 38;

  // A text node; the label does not take taps.
  static Node* Label(Node* parent, const std::string& name, const std::string& text, float size,
                     Color color, bool bold = false);
  // A text node that shows one emoji picture (sprite name such as "2B50").
  static Node* Icon(Node* parent, const std::string& name, const std::string& sprite, float size);
  // A tappable square or bar: a coloured image with a button.
  static Node* ButtonBox(Node* parent, const std::string& name, Vec2 size, Color color);
  // Gives the node the "rounded" picture in `colour` (adding an image when
  // it has none); `takesTaps` says whether the picture catches taps.
  // Returns the node.
  static Node* Rounded(Node* node, Color colour, bool takesTaps);

  // One prize of a bubble: an icon and the label beside it. Each sits in a
  // box of the bubble's row height, placed by its left edge from the
  // bubble's left edge. A label with `shrinkToFit` gets smaller (down to
  // 32) to fit its box; otherwise it keeps its size.
  struct BubblePrize {
    struct Box {
      const char* name;
      float fontSize;
      float left;
      float width;
    };
    const char* sprite;
    Box icon;
    Box label;
    bool shrinkToFit = false;
  };
  // The bubble that tells what a present holds: a light rounded panel that
  // fades in and out, with two prizes side by side in dark text. Named
  // "bubble" and built hidden; the caller places it (its height holds a
  // row of 120).
  static Node* PrizeBubble(Node* parent, const BubblePrize& first, const BubblePrize& second);
};

}  // namespace marbleth
