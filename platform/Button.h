#pragma once
#include <functional>
#include <vector>

#include "platform/NodeComponent.h"

namespace marbleth {

// A press target. A tap on the node (through the raycast) fires the
// listeners in the order they were added, if the button is interactable and
// no canvas group above it turns interaction off. A non-interactable button
// swallows the tap.
class Button : public NodeComponent {
 public:
  using Listener = std::function<void()>;
  using NodeComponent::NodeComponent;

  MB_PROPERTY(bool, interactable, Interactable, kDirtyButton, true)

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  // Fires the listeners (a snapshot, so a listener may change the list).
  void Invoke() const {
    auto snapshot = listeners_;
    for (auto& l : snapshot) l();
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace marbleth
