#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/NodeComponent.h"

namespace marbleth {

// A named animation of a node: `apply` is called with the normalised time
// 0..1 every frame while it plays; when it ends, the animator's event
// handler of `endEvent` (if any) is called.
struct AnimationClip {
  float duration = 0.3f;
  std::function<void(Node*, float t)> apply;
  std::string endEvent;
};

// Plays clips on triggers ("fade", "Hide", ...). One clip plays at a time; a
// trigger replaces the clip that is playing. Steps on frame time while its
// node is active in the hierarchy.
//
// A node hidden mid-clip stops that clip: its end event never fires, and
// when the node is shown again it plays the default clip from the start
// (if one is set) or else shows the stopped clip's first state.
class Animator : public NodeComponent {
 public:
  using NodeComponent::NodeComponent;

  void AddClip(const std::string& trigger, AnimationClip clip) {
    clips_[trigger] = std::move(clip);
  }
  // Called when a clip's end event fires.
  void OnEvent(const std::string& event, std::function<void()> handler) {
    handlers_[event] = std::move(handler);
  }
  // The clip the node starts with whenever it is shown (now too, if it is
  // shown and idle); an empty name clears it.
  void SetDefaultClip(const std::string& trigger);
  // Starts the clip of this trigger; false when there is none.
  bool SetTrigger(const std::string& trigger);
  bool IsPlaying() const { return !playing_.empty(); }
  const std::string& Playing() const { return playing_; }
  // Advances the clip; called by the engine each frame.
  void Step(float dt);
  // Called by the node when it becomes active or inactive in the hierarchy.
  void OnActiveChanged(bool active);

 private:
  std::map<std::string, AnimationClip> clips_;
  std::map<std::string, std::function<void()>> handlers_;
  std::string playing_;
  std::string defaultClip_;
  std::string interrupted_;  // stopped by a hide, shown at its first state on show
  float time_ = 0;
};

}  // namespace marbleth
