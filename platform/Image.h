#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/NodeComponent.h"

namespace marbleth {

enum class FillMethod { None, Horizontal, Vertical, Radial };

// Picture of a node: a named sprite (a look defined by the renderer's style
// sheet or a picture file), tinted by colour. Fill amount cuts bars.
class Image : public NodeComponent {
 public:
  using NodeComponent::NodeComponent;
  MB_PROPERTY(std::string, sprite, Sprite, kDirtyImage, {})
  MB_PROPERTY(Color, color, Color, kDirtyImage, Color::White())
  MB_PROPERTY(FillMethod, fillMethod, FillMethod, kDirtyImage, FillMethod::None)
  MB_PROPERTY(float, fillAmount, FillAmount, kDirtyImage, 1.f)
  // 0 = from the left / bottom; 1 = from the right / top.
  MB_PROPERTY(int, fillOrigin, FillOrigin, kDirtyImage, 0)
  MB_PROPERTY(bool, raycastTarget, RaycastTarget, kDirtyImage, true)
  MB_PROPERTY(bool, preserveAspect, PreserveAspect, kDirtyImage, false)
};

}  // namespace marbleth
