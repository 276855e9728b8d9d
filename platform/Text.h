#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/NodeComponent.h"

namespace marbleth {

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

struct Margins {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Margins&) const = default;
};

// Named looks of a text (the renderer's style sheet draws them).
namespace TextMaterials {
inline constexpr const char* kPlain = "plain";
inline constexpr const char* kOutline = "outline";
inline constexpr const char* kGlow = "glow";
inline constexpr const char* kShadow = "shadow";
}  // namespace TextMaterials

// Text of a node. Characters are drawn in string order with no bidirectional
// reordering; with rightToLeft they are laid out from right to left.
// `<sprite name="1F600">` tags are drawn as emoji pictures.
class Text : public NodeComponent {
 public:
  using NodeComponent::NodeComponent;
  MB_PROPERTY(std::string, text, Text, kDirtyText, {})
  MB_PROPERTY(float, fontSize, FontSize, kDirtyText, 36.f)
  MB_PROPERTY(bool, autoSize, AutoSize, kDirtyText, false)
  MB_PROPERTY(float, fontSizeMin, FontSizeMin, kDirtyText, 18.f)
  MB_PROPERTY(float, fontSizeMax, FontSizeMax, kDirtyText, 72.f)
  MB_PROPERTY(TextAlignment, alignment, Alignment, kDirtyText, TextAlignment::Center)
  MB_PROPERTY(Color, color, Color, kDirtyText, Color::Black())
  MB_PROPERTY(float, characterSpacing, CharacterSpacing, kDirtyText, 0.f)
  MB_PROPERTY(Margins, margins, Margins, kDirtyText, {})
  MB_PROPERTY(bool, rightToLeft, RightToLeft, kDirtyText, false)
  MB_PROPERTY(bool, bold, Bold, kDirtyText, false)
  MB_PROPERTY(bool, wrap, Wrap, kDirtyText, true)
  MB_PROPERTY(std::string, font, Font, kDirtyText, {})
  // One of TextMaterials; a text may switch look at any time.
  MB_PROPERTY(std::string, material, Material, kDirtyText, TextMaterials::kPlain)
};

}  // namespace marbleth
