#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/NodeComponent.h"

namespace marbleth {

enum class FillMethod { None, Horizontal, Vertical, Radial };

// Nine-slice borders of a picture, in picture pixels: the corners keep their
// size and the edges stretch along one axis. All zero: the picture stretches.
struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SliceBorder&) const = default;
};

// Picture of a node: a named sprite (a look defined by the renderer's style
// sheet or a picture file, see PictureCatalog), tinted by colour: the tint
// multiplies the picture's colours. Fill amount cuts bars and dials.
class Image : public NodeComponent {
 public:
  using NodeComponent::NodeComponent;
  MB_PROPERTY(std::string, sprite, Sprite, kDirtyImage, {})
  MB_PROPERTY(Color, color, Color, kDirtyImage, Color::White())
  MB_PROPERTY(FillMethod, fillMethod, FillMethod, kDirtyImage, FillMethod::None)
  MB_PROPERTY(float, fillAmount, FillAmount, kDirtyImage, 1.f)
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the
  // bottom, 1 from the top. Radial (clockwise): 0 from the top, 1 the right,
  // 2 the bottom, 3 the left.
  MB_PROPERTY(int, fillOrigin, FillOrigin, kDirtyImage, 0)
  MB_PROPERTY(bool, raycastTarget, RaycastTarget, kDirtyImage, true)
  MB_PROPERTY(bool, preserveAspect, PreserveAspect, kDirtyImage, false)
  MB_PROPERTY(SliceBorder, slice, Slice, kDirtyImage, {})
};

}  // namespace marbleth
