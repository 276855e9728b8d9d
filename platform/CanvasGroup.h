#pragma once
#include "platform/NodeComponent.h"

namespace marbleth {

// Group opacity and interaction switches for a subtree.
class CanvasGroup : public NodeComponent {
 public:
  using NodeComponent::NodeComponent;
  MB_PROPERTY(float, alpha, Alpha, kDirtyGroup, 1.f)
  MB_PROPERTY(bool, interactable, Interactable, kDirtyGroup, true)
  MB_PROPERTY(bool, blocksRaycasts, BlocksRaycasts, kDirtyGroup, true)
};

}  // namespace marbleth
